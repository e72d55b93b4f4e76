/*
 * Writes machine-readable JSON lines about a stage run. Start opens the optional trace and
 * registers with the world, PhysicsStep adds a line per step, and Stop unregisters, closes the
 * file and reports any write error. The static line builders hold no state of their own and can be
 * called without a report object. KeepRunning lets the program end by itself once the gaming
 * manager says the run has ended.
 */
#include "Scripts/Core/StageRunReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Data/JsonRecord.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Stage/StageAsset.h"

namespace Core {

namespace {

// JSON has no NaN or infinity; a broken figure shows as null rather than breaking the line.
std::string Number(double v) {
    // Six significant digits otherwise: 12.48 stays 12.48, and 123.4567 becomes 123.457.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

using Engine::JsonRecord::AppendQuoted;

// The returned words are part of the output that scripts read. They go between quotes without
// escaping, so a new one must contain no quote or backslash.
const char* DefeatReasonText(DefeatReason r) {
    switch (r) {
        case DefeatReason::Death:
            return "death";
        case DefeatReason::Fall:
            return "fall";
        case DefeatReason::TimeOut:
            return "time out";
        case DefeatReason::None:
            break;
    }
    return "";
}

}  // namespace

StageRunReport::StageRunReport(std::string tracePath, bool endWithStage)
    : _tracePath(std::move(tracePath)), _endWithStage(endWithStage) {}

bool StageRunReport::KeepRunning() {
    if (!_endWithStage) return true;
    GamingManager* gm = GamingManager::Instance();
    // A scene without a manager counts as still running.
    return !(gm && gm->RunEnded());
}

StageRunReport::~StageRunReport() {
    // Covers an object destroyed without a call to Stop. A second call does nothing, since Stop
    // clears both _world and _trace.
    Stop();
}

bool StageRunReport::Start(Engine::World& world, const Engine::Options&, std::string& error) {
    _world = &world;
    // The file is opened before the system is added, so a failed start leaves nothing registered
    // with the world.
    if (!_tracePath.empty()) {
        _trace = std::fopen(_tracePath.c_str(), "w");
        if (!_trace) {
            error = "--trace: cannot write \"" + _tracePath + "\": " + std::strerror(errno);
            return false;
        }
    }
    world.AddSystem(this);
    return true;
}

void StageRunReport::Stop() {
    if (_world) _world->RemoveSystem(this);
    _world = nullptr;
    if (!_trace) return;
    // A full disk often shows only here: the lines were buffered.
    errno = 0;
    // ferror also catches a write that failed earlier in the run, even if this last flush
    // succeeds. In that case errno is still 0 and the message says "a write failed".
    bool ok = std::fflush(_trace) == 0 && !std::ferror(_trace);
    // Saved at once, because fclose may change errno; the first cause is the one reported.
    int e = errno;
    if (std::fclose(_trace) != 0) {
        ok = false;
        if (!e) e = errno;
    }
    _trace = nullptr;
    if (!ok) {
        std::string message =
            "--trace: cannot write \"" + _tracePath + "\": " + (e ? std::strerror(e) : "a write failed");
        if (auto* app = Engine::Application::Current())
            app->ReportFailure(message);
        else
            Engine::Log::Error(message);
    }
}

bool StageRunReport::TraceLine(const GamingManager& manager, const Engine::Clock& clock, char* buffer,
                               size_t size) {
    const Entities::Creature* hero = manager.Hero();
    if (!hero) return false;
    Entities::CreatureTrace t;
    hero->FillTrace(t);
    // The time is that of the end of the step: fixedTime 0.22 with steps of 0.02 s prints 0.2400.
    // Null animation and standing texts become empty strings, as %s must not be given a null
    // pointer.
    std::snprintf(
        buffer, size,
        "{\"step\":%llu,\"t\":%.4f,\"x\":%.5f,\"y\":%.5f,\"vx\":%.5f,\"vy\":%.5f,\"animation\":\"%s\","
        "\"health\":%.4f,\"mana\":%.4f,\"rage\":%.4f,\"jumpsLeft\":%d,\"standing\":\"%s\"}",
        static_cast<unsigned long long>(clock.stepCount), clock.fixedTime + clock.fixedDeltaTime,
        t.position.x, t.position.y, t.velocity.x, t.velocity.y, t.animation ? t.animation : "", t.health,
        t.mana, t.rage, t.jumpsLeft, t.standing ? t.standing : "");
    return true;
}

// Runs after the physics module's step (modules are added in that order), so the hero's figures are
// those of the finished step, contacts included.
void StageRunReport::PhysicsStep(float) {
    if (!_trace || !_world) return;
    GamingManager* gm = GamingManager::Instance();
    if (!gm) return;
    char line[512];
    // A step without a hero writes no line, so step numbers in the trace can have gaps.
    if (!TraceLine(*gm, _world->clock(), line, sizeof line)) return;
    std::fputs(line, _trace);
    std::fputc('\n', _trace);
}

std::string StageRunReport::ErrorLine(const std::string& reason) {
    std::string out = "{\"outcome\":\"error\",\"reason\":";
    // The reason is free text, so its quotes and special characters need escaping to keep the line
    // valid JSON.
    AppendQuoted(out, reason);
    return out + "}";
}

std::string StageRunReport::OutcomeLine(const GamingManager* gm) {
    if (!gm) return ErrorLine("the scene has no gaming manager");
    // Tested before win and defeat: a stage that did not load has no result to report.
    if (!gm->LoadError().empty()) return ErrorLine(gm->LoadError());
    std::string out = "{\"outcome\":";
    const Stage::StageAsset* stage = GamingManager::UsingStage();
    if (gm->IsWin()) {
        out += "\"win\",\"reason\":";
        out += stage && stage->isBossStage ? "\"bosses\"" : "\"end point\"";
    } else if (gm->IsDefeat()) {
        out += "\"defeat\",\"reason\":\"";
        out += DefeatReasonText(gm->LastDefeatReason());
        out += '"';
    } else {
        out += "\"unfinished\",\"reason\":\"\"";
    }
    // Without a recorder the figures are written as 0, so the line has the same keys for each
    // outcome other than an error.
    const GamingRecorder* rec = GamingRecorder::Instance();
    out += ",\"time\":" + Number(rec ? rec->EscapedTime() : 0);
    out += ",\"coins\":" + std::to_string(rec ? rec->CoinCollectCount() : 0);
    out += ",\"injuries\":" + std::to_string(rec ? rec->InjureTimes() : 0);
    out += ",\"status\":";
    out += gm->IsWin() ? std::to_string(static_cast<int>(gm->GetStageStatus())) : "null";
    return out + "}";
}

}  // namespace Core
