#pragma once
// Ids of destroyed textures, kept for a renderer that holds device copies of textures. Such a
// renderer owns one queue and frees the copies it names when its next frame starts, so destroying a
// texture (from game code, at any point of a frame) never calls into the backend. Every live queue
// gets every id; a texture destroyed while no queue exists (no renderer yet, or at program end after
// it is gone) is recorded nowhere.
#include <cstdint>
#include <vector>

namespace engine {

class TextureReleaseQueue {
public:
    TextureReleaseQueue();
    ~TextureReleaseQueue();
    TextureReleaseQueue(const TextureReleaseQueue&) = delete;
    TextureReleaseQueue& operator=(const TextureReleaseQueue&) = delete;

    // The ids destroyed since the last take, oldest first; leaves the queue empty.
    std::vector<uint64_t> take();
    bool empty() const { return ids_.empty(); }

    // Adds a destroyed texture's id to every live queue (Texture2D's destructor calls this).
    static void post(uint64_t textureId);

private:
    std::vector<uint64_t> ids_;
    TextureReleaseQueue* prev_ = nullptr;
    TextureReleaseQueue* next_ = nullptr;
};

} // namespace engine
