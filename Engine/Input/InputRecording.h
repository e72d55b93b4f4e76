#pragma once
// A frame-exact record of the player's input: what each frame's devices did, in order. Played back, it
// replaces the devices and the game sees the same input on the same frames.
//
// Text form, one event a line; frames count from 0, the first frame of the recording or replay:
//   # comment
//   12 key_down Space
//   15 key_up Space
//   40 pointer_down 0 480 300      pointer id, x, y (screen pixels, y up)
//   41 pointer_move 482 301.5
//   41 pointer_up 0 482 301.5
//   90 button_down Jump            a pad pressed a virtual button
//   93 button_up Jump
//   95 scroll 0 -1                 the wheel turned (steps; y away from the player)
//   0 set assist 1                 a value the game ran with from this frame on (a setting that
//                                  changes what the same input does); words without spaces
//   0 frame_time 0.0166712         seconds the frame lasted (a recording made in a window); one line
//                                  for each frame from 0 on, in order
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/InputEvents.h"

namespace Engine {

struct RecordedInput {
    uint32_t frame = 0;
    InputEvent event;
    bool operator==(const RecordedInput&) const = default;
};

// A value the game noted while recording (NoteValue), in force from `frame` on.
struct RecordedValue {
    uint32_t frame = 0;
    std::string key, value;
};

class InputRecording {
public:
    std::vector<RecordedInput> events;  // frames never decrease
    std::vector<RecordedValue> values;  // frames never decrease
    // The length of frame i, when recorded in a window (real time varies); frames past the end, and every
    // frame of a recording without them, last the fixed frame time.
    std::vector<double> frameTimes;

    // The value of `key` in force at `frame`: that of its last note at or before it; false when none.
    bool ValueAt(std::string_view key, uint32_t frame, std::string& out) const;

    std::string ToText() const;
    // Replaces the events with those of `text`. On bad text: false, `error` names the file and line, and
    // the events stay as they were.
    bool FromText(std::string_view text, const std::string& fileName, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
    bool Load(const std::string& path, std::string& error);
};

}  // namespace Engine
