/*
 * Turns a recorded run into text and back, and decides which of two runs is better. ToText and
 * FromText are two halves of one format: the order of the head lines and of the numbers in a step
 * must stay the same in both, and a change to either calls for a new Version. Parsing goes through
 * Reader, which hands out lines and then words, and through two strict number parsers. FromText
 * fills a separate run and moves it into place once the whole text has been accepted.
 */
#include "Scripts/Core/GhostRun.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/Data/AssetDatabase.h"

namespace Core {

namespace {

void AppendNumber(std::string& out, float v) {
    char buf[32];
    // Nine significant digits give back the same float.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    out += buf;
}

// Reads the text line by line, words split at spaces.
struct Reader {
    // Views into the caller's text, not copies, so that text must outlive the reader.
    std::string_view text;
    size_t pos = 0;
    int lineNo = 0;
    std::string_view line;

    // A line break at the very end starts no further line: "a\nb\n" gives two lines. When the text
    // runs out, lineNo stays at the last line read, which is the one an error message then names.
    bool Next() {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        // Accepts files saved with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++lineNo;
        return true;
    }
    // The next word of `line`, consumed; empty at its end.
    std::string_view Word() {
        size_t i = 0;
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        std::string_view w = line.substr(start, i - start);
        line.remove_prefix(i);
        return w;
    }
};

// The word is copied because strtof needs a terminating zero, which a view into the text lacks.
// The whole word must be used up, so "12.5x" fails, and "nan" or "inf" fail the finite check even
// though strtof reads them. `out` may be overwritten on failure.
bool ParseFloat(std::string_view w, float& out) {
    if (w.empty() || w.size() > 40) return false;
    char buf[48];
    w.copy(buf, w.size());
    buf[w.size()] = '\0';
    char* end = nullptr;
    out = std::strtof(buf, &end);
    return end == buf + w.size() && std::isfinite(out);
}

// from_chars takes no sign for an unsigned type, so "-1" and "+1" are both refused. The limit
// itself is allowed.
bool ParseCount(std::string_view w, size_t limit, size_t& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size() && out <= limit;
}

int Rank(Stage::StageStatus s) {
    using X = Stage::StageStatusExtensions;
    // Doubling leaves room for the no-damage point without letting it outweigh a brain: two brains
    // undamaged give 5, three brains with damage give 6.
    return X::BrainCount(s) * 2 + (X::NoDamage(s) ? 1 : 0);
}

}  // namespace

std::string GhostRun::ToText() const {
    std::string out;
    // A rough size to avoid repeated growth, not a limit: 624 steps reserve 96 * 624 + 256 = 60160
    // characters.
    out.reserve(96 * samples.size() + 256);
    out += "rotrunner ghost " + std::to_string(Version) + "\nstage " + stage + "\nstatus " +
           std::to_string(static_cast<int>(status)) + "\ntime ";
    AppendNumber(out, time);
    out += "\nsprites " + std::to_string(sprites.size()) + "\n";
    for (const std::string& s : sprites) out += s + "\n";
    out += "steps " + std::to_string(samples.size()) + "\n";
    for (const GhostSample& g : samples) {
        for (float v : {g.x, g.y, g.angle, g.scaleX, g.scaleY, g.bodyX, g.bodyY, g.bodyAngle, g.bodyScaleX,
                        g.bodyScaleY}) {
            AppendNumber(out, v);
            out += ' ';
        }
        out += std::to_string(g.sprite);
        out += g.flipX ? " 1\n" : " 0\n";
    }
    return out;
}

bool GhostRun::FromText(std::string_view text, const std::string& fileName, const std::string& expectedStage,
                        std::string& error) {
    Reader in{text};
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(in.lineNo) + ": " + why;
        return false;
    };
    // One "key value" line of the head.
    auto head = [&](const char* key, std::string_view& value) {
        if (!in.Next()) return fail(std::string("the file ends before \"") + key + "\"");
        if (in.Word() != key) return fail(std::string("expected \"") + key + "\"");
        value = in.Word();
        if (value.empty() || !in.Word().empty()) return fail(std::string("\"") + key + "\" takes one value");
        return true;
    };
    std::string_view v;
    // The words are consumed from left to right as the conditions are tested, so the version is
    // the next word for the check below.
    if (!in.Next() || in.Word() != "rotrunner" || in.Word() != "ghost")
        return fail("not a ghost file (it must start with \"rotrunner ghost\")");
    if (in.Word() != std::to_string(Version)) return fail("unknown version");
    GhostRun run;
    if (!head("stage", v)) return false;
    run.stage = std::string(v);
    if (run.stage != expectedStage) return fail("a ghost of " + run.stage + ", not of " + expectedStage);
    size_t n = 0;
    if (!head("status", v)) return false;
    if (!ParseCount(v, 7, n)) return fail("status must be 0 to 7");
    run.status = static_cast<Stage::StageStatus>(n);
    if (!head("time", v)) return false;
    if (!ParseFloat(v, run.time) || run.time < 0) return fail("time must be a number of seconds");
    if (!head("sprites", v)) return false;
    if (!ParseCount(v, MaxSprites, n)) return fail("bad number of sprites");
    for (size_t i = 0; i < n; ++i) {
        if (!in.Next()) return fail("the file ends within the sprite names");
        // The whole line is the name, not split into words as the head values are.
        if (!Engine::AssetDatabase::IsValidName(in.line)) return fail("bad sprite name");
        run.sprites.emplace_back(in.line);
    }
    if (!head("steps", v)) return false;
    if (!ParseCount(v, MaxSteps, n)) return fail("bad number of steps");
    // The count was checked against MaxSteps first, so a wrong number in the file can reserve at
    // most 180000 samples.
    run.samples.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!in.Next()) return fail("the file ends after " + std::to_string(i) + " of its steps");
        GhostSample g;
        for (float* f : {&g.x, &g.y, &g.angle, &g.scaleX, &g.scaleY, &g.bodyX, &g.bodyY, &g.bodyAngle,
                         &g.bodyScaleX, &g.bodyScaleY})
            if (!ParseFloat(in.Word(), *f)) return fail("bad number");
        size_t sprite = 0, flip = 0;
        // ParseCount lets the limit through, hence the second test: with two sprites, "2" passes
        // the first and is stopped by the second, as the indices are 0 and 1. A run without
        // sprites can therefore have no steps.
        if (!ParseCount(in.Word(), run.sprites.size(), sprite) || sprite >= run.sprites.size())
            return fail("bad sprite number");
        if (!ParseCount(in.Word(), 1, flip)) return fail("flip must be 0 or 1");
        if (!in.Word().empty()) return fail("too many words");
        // The index fits 16 bits because MaxSprites is 4096.
        g.sprite = static_cast<uint16_t>(sprite);
        g.flipX = flip == 1;
        run.samples.push_back(g);
    }
    // Blank lines after the last step are accepted; anything else means that the step count and
    // the content disagree.
    while (in.Next())
        if (!in.line.empty()) return fail("more lines than its steps");
    *this = std::move(run);
    return true;
}

bool GhostRun::IsBetter(Stage::StageStatus status, float time, Stage::StageStatus thanStatus,
                        float thanTime) {
    // Time is compared between equal ranks alone, so a slower run with a higher rank still wins.
    if (Rank(status) != Rank(thanStatus)) return Rank(status) > Rank(thanStatus);
    return time < thanTime;
}

}  // namespace Core
