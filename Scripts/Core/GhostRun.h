#pragma once
// The best run of a stage, kept per profile beside its save (never inside it) and shown as a ghost:
// one sample per physics step, taken after the step, of the hero's place and of its picture.
//
// The file is text, one sample a line after a short head:
//   rotrunner ghost 1
//   stage Stages/Meadow          the stage's record
//   status 7                     the run's own result (0..7)
//   time 12.48                   the recorder's time at the win
//   sprites 2                    then one sprite name a line
//   steps 624                    then one line a step: x y angle scaleX scaleY (the hero),
//                                bodyX bodyY bodyAngle bodyScaleX bodyScaleY (its picture), sprite, flip
// Numbers are written so that they read back exactly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Stage/StageStatus.h"

namespace Core {

struct GhostSample {
    float x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
    float bodyX = 0, bodyY = 0, bodyAngle = 0, bodyScaleX = 1, bodyScaleY = 1;
    uint16_t sprite = 0;  // index into GhostRun::sprites
    bool flipX = false;
};

struct GhostRun {
    static constexpr int Version = 1;
    // A run longer than this (at 50 steps a second, an hour) is no stage run.
    static constexpr size_t MaxSteps = 50 * 3600;
    static constexpr size_t MaxSprites = 4096;

    std::string stage;
    Stage::StageStatus status = Stage::StageStatus::CompletedOnly;
    float time = 0;
    std::vector<std::string> sprites;
    std::vector<GhostSample> samples;

    std::string ToText() const;
    // False with a message naming the file and line when the text is no ghost of `stage`; the run is
    // then left as it was.
    bool FromText(std::string_view text, const std::string& fileName, const std::string& expectedStage,
                  std::string& error);

    // Better: more brains, then no damage, then a shorter time. An equal run is not better.
    static bool IsBetter(Stage::StageStatus status, float time, Stage::StageStatus thanStatus,
                         float thanTime);
};

}  // namespace Core
