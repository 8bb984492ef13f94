/*
 * Writes a replay as versioned text closed by a check sum, and reads such text back under strict
 * limits. toText builds the body, then hashes it for the end line; fromText rebuilds the same body
 * from the lines it accepts and compares the sums when it meets that end line. Each line is
 * recognised by its first word and its word count, and the first one that does not fit stops the
 * reading. save and load put these two on top of the engine's file calls.
 */
#include "Classes/replay/Replay.h"

#include "engine/base/FileAccess.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kMagic = "marble-chain replay";

// Indexed by the value of ReplayEvent::Kind, both ways, so the order must match the enum; kKinds
// must match the length.
const char* const kKindNames[] = {"began", "moved", "ended", "cancelled", "back", "menu", "press", "release", "aim", "hover"};
constexpr int kKinds = 10;
constexpr unsigned kControls = 9;  // engine::Control's values
// Same order as Replay::Result, whose values index it.
const char* const kResultNames[] = {"unfinished", "won", "lost"};

// Relies on the four touch kinds coming first in the enum.
bool isTouch(ReplayEvent::Kind k) { return k <= ReplayEvent::Kind::Cancelled; }
bool isPlace(ReplayEvent::Kind k) { return k == ReplayEvent::Kind::Aim || k == ReplayEvent::Kind::Hover; }
bool isControl(ReplayEvent::Kind k) { return k == ReplayEvent::Kind::Press || k == ReplayEvent::Kind::Release; }

std::uint32_t fnv1a(const std::string& text)
{
    std::uint32_t h = 2166136261u;
    // The bytes are taken as unsigned, so one above 127 hashes the same whether or not plain char
    // is signed.
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));  // enough digits to read back the same float
    return buf;
}

bool readUnsigned(const std::string& s, unsigned long long max, unsigned long long& out)
{
    // strtoull would accept leading blanks and signs, and turn "-1" into a huge value; asking for
    // a digit first rules these out. A number too large for it comes back as the largest value,
    // which the max test then refuses for the limits used here.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return *end == '\0' && out <= max;
}

bool readFloat(const std::string& s, float& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be used up: "1.5x" stops at the x and is refused.
    return *end == '\0';
}

} // namespace

std::string Replay::toText() const
{
    std::string body = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    body += "level " + std::to_string(level) + "\n";
    body += "seed " + std::to_string(seed) + "\n";
    // Normal's replays stay as they were before difficulties.
    if (difficulty != Difficulty::Normal) body += std::string("difficulty ") + difficultyName(difficulty) + "\n";
    // The reader wants exactly two words on this line, so player must be one word without blanks,
    // and not empty.
    body += "player " + player + "\n";
    body += "frames " + std::to_string(frames) + "\n";
    body += std::string("result ") + kResultNames[int(result)] + " " + std::to_string(score) + "\n";
    for (const ReplayEvent& e : events) {
        body += "event " + std::to_string(e.frame) + " " + kKindNames[int(e.kind)];
        // A finger 7 going down in frame 120 at 640.5, 300 gives "event 120 began 7 640.5 300".
        if (isTouch(e.kind)) body += " " + std::to_string(e.touchId) + " " + number(e.at.x) + " " + number(e.at.y);
        if (isPlace(e.kind)) body += " " + number(e.at.x) + " " + number(e.at.y);
        if (isControl(e.kind)) body += " " + std::to_string(e.touchId);
        body += "\n";
    }
    char sum[16];
    // Eight digits with leading zeros, in lower case; the reader compares the sum as text, so both
    // sides must format it alike.
    std::snprintf(sum, sizeof sum, "%08x", fnv1a(body));
    return body + "end " + sum + "\n";
}

bool Replay::fromText(const std::string& text, Replay& out, std::string& error)
{
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    std::istringstream in(text);
    std::string line, body;
    int lineNo = 0;
    bool ended = false;
    // Filled line by line and copied to out only at the very end, so a failed read leaves out as
    // it was.
    Replay r;
    bool haveLevel = false, haveSeed = false, haveFrames = false;
    unsigned inFrame = 0;  // events so far in the last event's frame
    while (std::getline(in, line)) {
        ++lineNo;
        // Even a blank line after the end line is refused; the end line's own newline does not
        // count as one.
        if (ended) return fail("damaged: text after the end line");
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        const std::string at = " (line " + std::to_string(lineNo) + ")";
        if (lineNo == 1) {
            // The magic is two words, so with the version the line has three.
            if (line.rfind(kMagic, 0) != 0 || w.size() != 3) return fail("not a marble-chain replay");
            unsigned long long v = 0;
            if (!readUnsigned(w[2], 1000000, v)) return fail("not a marble-chain replay");
            if (int(v) != kVersion)
                return fail("replay version " + w[2] + ", this program reads version " + std::to_string(kVersion));
        } else if (w.size() == 2 && w[0] == "end") {
            char sum[16];
            std::snprintf(sum, sizeof sum, "%08x", fnv1a(body));
            // body holds the lines before this one, since the continue below skips the step that
            // would add it.
            if (w[1] != sum) return fail("damaged: its check sum does not match its contents");
            ended = true;
            continue;
        } else if (w.size() == 2 && w[0] == "level") {
            unsigned long long v = 0;
            // A word that is no number and a number outside the playable range get different
            // messages, so the wide limit comes first.
            if (!readUnsigned(w[1], 1000000, v)) return fail("damaged: bad level" + at);
            if (v < unsigned(kFirstLevel) || v > unsigned(kLastLevel))
                return fail("level " + w[1] + " is outside " + std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel));
            r.level = int(v);
            haveLevel = true;
        } else if (w.size() == 2 && w[0] == "seed") {
            unsigned long long v = 0;
            if (!readUnsigned(w[1], 0xFFFFFFFFull, v)) return fail("damaged: bad seed" + at);
            r.seed = v;
            haveSeed = true;
        } else if (w.size() == 2 && w[0] == "difficulty") {
            // Without this line the difficulty stays Normal, which is how toText writes a Normal
            // replay.
            if (!difficultyByName(w[1], r.difficulty)) return fail("damaged: unknown difficulty \"" + w[1] + "\"" + at);
        } else if (w.size() == 2 && w[0] == "player") {
            r.player = w[1];
        } else if (w.size() == 3 && w[0] == "result") {
            int kind = -1;
            for (int k = 0; k < 3; ++k)
                if (w[1] == kResultNames[k]) kind = k;
            unsigned long long v = 0;
            if (kind < 0 || !readUnsigned(w[2], 100000000, v)) return fail("damaged: bad result" + at);
            r.result = Replay::Result(kind);
            r.score = int(v);
        } else if (w.size() == 2 && w[0] == "frames") {
            unsigned long long v = 0;
            if (!readUnsigned(w[1], 100000000, v)) return fail("damaged: bad frame count" + at);
            r.frames = unsigned(v);
            haveFrames = true;
        } else if (w.size() >= 3 && w[0] == "event") {
            ReplayEvent e;
            unsigned long long f = 0;
            if (!readUnsigned(w[1], 100000000, f)) return fail("damaged: bad event frame" + at);
            e.frame = unsigned(f);
            int kind = -1;
            for (int k = 0; k < kKinds; ++k)
                if (w[2] == kKindNames[k]) kind = k;
            if (kind < 0) return fail("damaged: unknown event \"" + w[2] + "\"" + at);
            e.kind = ReplayEvent::Kind(kind);
            if (isTouch(e.kind)) {
                unsigned long long id = 0;
                // Six words: event, frame, kind, finger, x and y.
                if (w.size() != 6 || !readUnsigned(w[3], 1000, id) || !readFloat(w[4], e.at.x) || !readFloat(w[5], e.at.y))
                    return fail("damaged: bad touch event" + at);
                e.touchId = int(id);
            } else if (isPlace(e.kind)) {
                if (w.size() != 5 || !readFloat(w[3], e.at.x) || !readFloat(w[4], e.at.y)) return fail("damaged: bad aim or hover" + at);
            } else if (isControl(e.kind)) {
                unsigned long long c = 0;
                // Controls are numbered from 0, so 8 is the highest accepted.
                if (w.size() != 4 || !readUnsigned(w[3], kControls - 1, c)) return fail("damaged: bad control" + at);
                e.touchId = int(c);
            } else if (w.size() != 3) {
                return fail("damaged: bad key event" + at);
            }
            // Several events may share a frame, but a later line may not go back to an earlier
            // one.
            if (!r.events.empty() && e.frame < r.events.back().frame) return fail("damaged: events out of order" + at);
            // Tested before the push, so exactly kMaxEvents events are still accepted.
            if (r.events.size() >= kMaxEvents)
                return fail("more than " + std::to_string(kMaxEvents) + " events" + at);
            // Events in frames 5, 5 and 6 give counts of 1, 2 and 1.
            inFrame = !r.events.empty() && r.events.back().frame == e.frame ? inFrame + 1 : 1;
            if (inFrame > kMaxEventsPerFrame)
                return fail("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + w[1] + at);
            r.events.push_back(e);
        } else {
            return fail("damaged: unreadable line" + at);
        }
        // Restores the newline that getline removed, because the sum covers it. A carriage return
        // stays in the line, so text converted to CRLF ends no longer matches its sum.
        body += line + "\n";
    }
    if (lineNo == 0) return fail("empty file");
    if (!ended) return fail("damaged: cut off before its end line");
    // The player, result and difficulty lines may be absent; their defaults then stand.
    if (!haveLevel || !haveSeed || !haveFrames) return fail("damaged: level, seed or frame count missing");
    // Checked only now because the frames line may come after the events. An event in a frame
    // equal to the count passes.
    if (!r.events.empty() && r.events.back().frame > r.frames) return fail("damaged: an event after the last frame");
    out = r;
    return true;
}

bool Replay::save(const std::string& path, std::string& error) const
{
    return engine::writeFileDurably(path, toText(), error);
}

bool Replay::load(const std::string& path, Replay& out, std::string& error)
{
    std::string text;
    // Any status but Ok ends the load before parsing, with out untouched.
    if (engine::readFile(path, engine::FileKind::Replay, text, error) != engine::ReadStatus::Ok) return false;
    return fromText(text, out, error);
}
