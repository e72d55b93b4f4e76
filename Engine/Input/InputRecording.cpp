#include "Engine/Input/InputRecording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/Data/Files.h"

namespace Engine {

namespace {

const char* KindName(InputEventKind k) {
    switch (k) {
        case InputEventKind::KeyDown:
            return "key_down";
        case InputEventKind::KeyUp:
            return "key_up";
        case InputEventKind::PointerDown:
            return "pointer_down";
        case InputEventKind::PointerUp:
            return "pointer_up";
        case InputEventKind::PointerMove:
            return "pointer_move";
        case InputEventKind::Scroll:
            return "scroll";
        case InputEventKind::ButtonDown:
            return "button_down";
        case InputEventKind::ButtonUp:
            return "button_up";
    }
    return "?";
}

bool KindFromName(std::string_view n, InputEventKind& out) {
    for (int i = 0; i <= static_cast<int>(InputEventKind::Scroll); ++i) {
        auto k = static_cast<InputEventKind>(i);
        if (n == KindName(k)) {
            out = k;
            return true;
        }
    }
    return false;
}

// Splits a line into words separated by spaces or tabs.
struct Words {
    std::string_view items[8];
    int count = 0;
    explicit Words(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > start) {
                if (count == 8) {
                    ++count;
                    return;
                }
                items[count++] = line.substr(start, i - start);
            }
        }
    }
};

bool ParseFloat(std::string_view w, float& out) {
    std::string s(w);  // strtof needs a terminated string; recordings are read once
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view w, long long& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string InputRecording::ToText() const {
    std::string out = "# rotrunner input recording: frame event arguments\n";
    size_t nextValue = 0, nextTime = 0;
    auto valuesUpTo = [&](uint64_t frame) {
        for (; nextTime < frameTimes.size() && nextTime <= frame; ++nextTime) {
            char buf[40];
            std::snprintf(buf, sizeof buf, " frame_time %.17g\n", frameTimes[nextTime]);
            out += std::to_string(nextTime) + buf;
        }
        for (; nextValue < values.size() && values[nextValue].frame <= frame; ++nextValue) {
            const RecordedValue& v = values[nextValue];
            out += std::to_string(v.frame) + " set " + v.key + ' ' + v.value + '\n';
        }
    };
    for (const RecordedInput& r : events) {
        // A value noted in a frame comes before that frame's input.
        valuesUpTo(r.frame);
        const InputEvent& e = r.event;
        out += std::to_string(r.frame);
        out += ' ';
        out += KindName(e.kind);
        switch (e.kind) {
            case InputEventKind::KeyDown:
            case InputEventKind::KeyUp: {
                std::string_view name = KeyCodeName(e.key);
                out += ' ';
                out += name.empty() ? std::to_string(static_cast<int>(e.key)) : std::string(name);
                break;
            }
            case InputEventKind::PointerDown:
            case InputEventKind::PointerUp:
                out += ' ' + std::to_string(e.pointer) + ' ' + Num(e.position.x) + ' ' + Num(e.position.y);
                break;
            case InputEventKind::PointerMove:
            case InputEventKind::Scroll:
                out += ' ' + Num(e.position.x) + ' ' + Num(e.position.y);
                break;
            case InputEventKind::ButtonDown:
            case InputEventKind::ButtonUp:
                out += ' ';
                out += VirtualButtonName(e.button);
                break;
        }
        out += '\n';
    }
    valuesUpTo(UINT64_MAX);
    return out;
}

bool InputRecording::ValueAt(std::string_view key, uint32_t frame, std::string& out) const {
    bool found = false;
    for (const RecordedValue& v : values) {
        if (v.frame > frame) break;
        if (v.key != key) continue;
        out = v.value;
        found = true;
    }
    return found;
}

bool InputRecording::FromText(std::string_view text, const std::string& fileName, std::string& error) {
    std::vector<RecordedInput> parsed;
    std::vector<RecordedValue> parsedValues;
    std::vector<double> parsedTimes;
    // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Words w(line);
        if (w.count == 0 || w.items[0][0] == '#') continue;
        if (w.count > 8) return fail("too many words");
        if (w.count < 2) return fail("expected \"<frame> <event> ...\"");

        RecordedInput r;
        long long frame = 0;
        if (!ParseInt(w.items[0], frame) || frame < 0 || frame > UINT32_MAX)
            return fail("\"" + std::string(w.items[0]) + "\" is not a frame number");
        r.frame = static_cast<uint32_t>(frame);
        if (w.items[1] == "set") {
            if (w.count != 4) return fail("set takes a name and a value: set assist 1");
            if (!parsedValues.empty() && r.frame < parsedValues.back().frame)
                return fail("frame " + std::to_string(r.frame) + " comes after frame " +
                            std::to_string(parsedValues.back().frame) + "; frames must not go back");
            parsedValues.push_back({r.frame, std::string(w.items[2]), std::string(w.items[3])});
            continue;
        }
        if (w.items[1] == "frame_time") {
            if (w.count != 3)
                return fail("frame_time takes the frame's length in seconds: frame_time 0.0167");
            if (r.frame != parsedTimes.size())
                return fail("frame_time of frame " + std::to_string(r.frame) + " where frame " +
                            std::to_string(parsedTimes.size()) +
                            "'s was expected; one for each frame, in order");
            std::string s(w.items[2]);
            char* stop = nullptr;
            const double t = std::strtod(s.c_str(), &stop);
            // A frame longer than a second is a stall the game itself would have cut short.
            if (stop != s.c_str() + s.size() || !(t >= 0 && t <= 1))
                return fail("\"" + s + "\" is not a frame length in seconds (0 to 1)");
            parsedTimes.push_back(t);
            continue;
        }
        if (!parsed.empty() && r.frame < parsed.back().frame)
            return fail("frame " + std::to_string(r.frame) + " comes after frame " +
                        std::to_string(parsed.back().frame) + "; frames must not go back");
        InputEvent& e = r.event;
        if (!KindFromName(w.items[1], e.kind))
            return fail("unknown event \"" + std::string(w.items[1]) +
                        "\" (key_down, key_up, pointer_down, pointer_up, pointer_move, button_down, "
                        "button_up, scroll, set, frame_time)");
        auto want = [&](int n, const char* form) {
            if (w.count == n + 2) return true;
            fail(std::string(KindName(e.kind)) + " takes " + form);
            return false;
        };
        switch (e.kind) {
            case InputEventKind::KeyDown:
            case InputEventKind::KeyUp: {
                if (!want(1, "a key name or number")) return false;
                long long n = 0;
                if (KeyCodeFromName(w.items[2], e.key)) break;
                if (ParseInt(w.items[2], n) && n >= 0 && n <= INT32_MAX && IsKeyCode(static_cast<int>(n))) {
                    e.key = static_cast<KeyCode>(n);
                    break;
                }
                return fail("unknown key \"" + std::string(w.items[2]) + "\"");
            }
            case InputEventKind::PointerDown:
            case InputEventKind::PointerUp: {
                if (!want(3, "a pointer id and a position: 0 480 300")) return false;
                long long id = 0;
                if (!ParseInt(w.items[2], id) || id < 0 || id > 1000)
                    return fail("\"" + std::string(w.items[2]) + "\" is not a pointer id");
                e.pointer = static_cast<int>(id);
                if (!ParseFloat(w.items[3], e.position.x) || !ParseFloat(w.items[4], e.position.y))
                    return fail("bad pointer position");
                break;
            }
            case InputEventKind::PointerMove:
            case InputEventKind::Scroll:
                if (!want(2, "two numbers: 480 300")) return false;
                if (!ParseFloat(w.items[2], e.position.x) || !ParseFloat(w.items[3], e.position.y))
                    return fail(e.kind == InputEventKind::Scroll ? "bad scroll amount"
                                                                 : "bad pointer position");
                break;
            case InputEventKind::ButtonDown:
            case InputEventKind::ButtonUp:
                if (!want(1, "a virtual button name (Jump, Dive, Confirm...)")) return false;
                if (!VirtualButtonFromName(w.items[2], e.button))
                    return fail("unknown virtual button \"" + std::string(w.items[2]) + "\"");
                break;
        }
        parsed.push_back(r);
    }
    events = std::move(parsed);
    values = std::move(parsedValues);
    frameTimes = std::move(parsedTimes);
    return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    return Files::WriteAllTextAtomic(path, ToText(), &error);
}

bool InputRecording::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!Files::ReadAllText(path, text, &why)) {
        error = path + ": cannot be read (" + why + ")";
        return false;
    }
    return FromText(text, path, error);
}

}  // namespace Engine
