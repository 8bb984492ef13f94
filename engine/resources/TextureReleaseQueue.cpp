#include "engine/resources/TextureReleaseQueue.h"

namespace engine {

namespace {
// A plain pointer, constant-initialised and never destroyed: textures freed during static
// destruction still find a valid (empty) list.
TextureReleaseQueue* g_first = nullptr;
} // namespace

TextureReleaseQueue::TextureReleaseQueue() : next_(g_first)
{
    if (g_first) g_first->prev_ = this;
    g_first = this;
}

TextureReleaseQueue::~TextureReleaseQueue()
{
    if (prev_) prev_->next_ = next_;
    else g_first = next_;
    if (next_) next_->prev_ = prev_;
}

std::vector<uint64_t> TextureReleaseQueue::take()
{
    std::vector<uint64_t> ids;
    ids.swap(ids_);
    return ids;
}

void TextureReleaseQueue::post(uint64_t textureId)
{
    for (TextureReleaseQueue* q = g_first; q; q = q->next_) q->ids_.push_back(textureId);
}

} // namespace engine
