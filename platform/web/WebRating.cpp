/*
 * Connects the game's rating runs to the page's workers. The installed starter sends the page the
 * level as text and wraps the id it gets back in a run object. Polling that object collects the
 * lines the page has gathered since the last poll, and the run is stopped in the page when it
 * ends, is cancelled or is destroyed.
 */
#include "platform/web/WebRating.h"

#include "Classes/level/LevelRating.h"
#include "engine/base/Log.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace web {

namespace {

constexpr int kWorkers = 2;

class WebRatingRun : public RatingRun {
public:
    explicit WebRatingRun(int id) : id_(id) {}
    ~WebRatingRun() override { cancel(); }

    bool poll(std::vector<std::string>& lines) override
    {
        if (!id_) return false;
        const int size = EM_ASM_INT({ return Module.ratingTake($0); }, id_);
        // The size counts the closing zero that stringToUTF8 writes, so it must be at least 1:
        // "ab\n" comes as 4 and is cut back to 3.
        std::string text(std::size_t(size), '\0');
        EM_ASM({ stringToUTF8(Module.ratingLast, $0, $1); }, text.data(), size);
        text.resize(std::size_t(size - 1));
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start) lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        const bool going = EM_ASM_INT({ return Module.ratingGoing($0) ? 1 : 0; }, id_) != 0;
        // The last lines are already in `lines`, so the caller must use them even when this
        // returns false.
        if (!going) cancel();
        return going;
    }

    void cancel() override
    {
        if (!id_) return;
        EM_ASM({ Module.ratingStop($0); }, id_);
        // Zero marks a finished run, so the destructor's cancel does not stop it twice.
        id_ = 0;
    }

private:
    int id_;
};

} // namespace

void installRatingStarter()
{
    setRatingStarter([](const LevelFile& level, std::string& why) -> std::unique_ptr<RatingRun> {
        const std::string text = writeLevelFile(level);
        const int id = EM_ASM_INT({ return Module.ratingStart(UTF8ToString($0), $1); }, text.c_str(), kWorkers);
        if (!id) {
            why = "the browser starts no rating worker (the page's console says why)";
            return nullptr;
        }
        engine::debugLog("rating: %d browser workers started", kWorkers);
        return std::make_unique<WebRatingRun>(id);
    });
}

} // namespace web
