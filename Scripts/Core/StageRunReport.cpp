#include "Scripts/Core/StageRunReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Data/JsonRecord.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Stage/StageAsset.h"

namespace Core {

namespace {

// JSON has no NaN or infinity; a broken figure shows as null rather than breaking the line.
std::string Number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

using Engine::JsonRecord::AppendQuoted;

// Appends to a line being written into a fixed buffer; once the buffer is full it writes nothing more
// and remembers that the line did not fit.
class LineWriter {
public:
    LineWriter(char* buffer, size_t size, size_t used) : _p(buffer + used), _end(buffer + size) {
        if (used >= size) _full = true;
    }
    bool Fits() const { return !_full; }

    void Text(const char* s) {
        size_t n = std::strlen(s);
        if (_full || n >= static_cast<size_t>(_end - _p)) {
            _full = true;
            return;
        }
        std::memcpy(_p, s, n);
        _p += n;
        *_p = 0;
    }
    // ,"key":value with `format` for a finite number, null otherwise.
    void Number(const char* key, double v, const char* format = "%.5f") {
        Key(key);
        if (!std::isfinite(v)) return Text("null");
        char num[48];
        std::snprintf(num, sizeof num, format, v);
        Text(num);
    }
    void Bool(const char* key, bool v) {
        Key(key);
        Text(v ? "true" : "false");
    }
    // ,"key":"text" (JSON-escaped, at most MaxName bytes of it), or null.
    void Name(const char* key, const char* s) {
        Key(key);
        if (!s) return Text("null");
        constexpr size_t MaxName = 48;
        size_t n = std::strlen(s);
        if (n > MaxName) {
            n = MaxName;
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // whole characters
        }
        Text("\"");
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            char esc[8] = {static_cast<char>(c), 0};
            if (c == '"' || c == '\\')
                std::snprintf(esc, sizeof esc, "\\%c", c);
            else if (c < 0x20)
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
            Text(esc);
        }
        Text("\"");
    }
    void Null(const char* key) {
        Key(key);
        Text("null");
    }

private:
    void Key(const char* key) {
        Text(",\"");
        Text(key);
        Text("\":");
    }
    char* _p;
    char* _end;
    bool _full = false;
};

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

// The words of a decided outcome; false while the stage runs on.
bool OutcomeWords(const GamingManager& gm, const char*& outcome, const char*& reason) {
    const Stage::StageAsset* stage = GamingManager::UsingStage();
    if (gm.IsWin()) {
        outcome = "win";
        reason = stage && stage->isBossStage ? "bosses" : "end point";
        return true;
    }
    if (gm.IsDefeat()) {
        outcome = "defeat";
        reason = DefeatReasonText(gm.LastDefeatReason());
        return true;
    }
    return false;
}

}  // namespace

StageRunReport::StageRunReport(std::string tracePath, bool endWithStage)
    : _tracePath(std::move(tracePath)), _endWithStage(endWithStage) {}

bool StageRunReport::KeepRunning() {
    if (!_endWithStage) return true;
    GamingManager* gm = GamingManager::Instance();
    return !(gm && gm->RunEnded());
}

StageRunReport::~StageRunReport() {
    Stop();
}

bool StageRunReport::Start(Engine::World& world, const Engine::Options&, std::string& error) {
    _world = &world;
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
    WritePending();
    // A full disk often shows only here: the lines were buffered.
    errno = 0;
    bool ok = std::fflush(_trace) == 0 && !std::ferror(_trace);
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
    if (!hero || size == 0) return false;
    Entities::CreatureTrace t;
    hero->FillTrace(t);
    // The first fields exactly as the first traces had them; the rest follow.
    int used = std::snprintf(
        buffer, size,
        "{\"step\":%llu,\"t\":%.4f,\"x\":%.5f,\"y\":%.5f,\"vx\":%.5f,\"vy\":%.5f,\"animation\":\"%s\","
        "\"health\":%.4f,\"mana\":%.4f,\"rage\":%.4f,\"jumpsLeft\":%d,\"standing\":\"%s\"",
        static_cast<unsigned long long>(clock.stepCount), clock.fixedTime + clock.fixedDeltaTime,
        t.position.x, t.position.y, t.velocity.x, t.velocity.y, t.animation ? t.animation : "", t.health,
        t.mana, t.rage, t.jumpsLeft, t.standing ? t.standing : "");
    if (used < 0) return false;
    LineWriter out(buffer, size, static_cast<size_t>(used));
    out.Number("frame", static_cast<double>(clock.frameCount), "%.0f");
    out.Number("facing", t.facing, "%.0f");
    if (t.hasMovement) {
        out.Number("runSpeed", t.runSpeed, "%.4f");
        out.Bool("runReverse", t.runReverse);
        out.Number("lockTime", t.velocityLockTime, "%.4f");
        out.Number("diveTime", t.remainingDiveTime, "%.4f");
        out.Number("gravity", t.gravityMultiply, "%.4f");
        out.Number("bounceVx", t.velocityXBeforeBounce);
        out.Bool("diveQueued", t.diveQueued);
    } else {
        for (const char* key :
             {"runSpeed", "runReverse", "lockTime", "diveTime", "gravity", "bounceVx", "diveQueued"})
            out.Null(key);
    }
    out.Name("land", t.land);
    out.Name("rope", t.rope);
    if (const Entities::FollowCamera* camera = Entities::FollowCamera::Instance()) {
        const Engine::Vec3 p = camera->transform().Position();
        const Engine::Vec2 offset = camera->Offset();
        out.Number("camX", p.x);
        out.Number("camY", p.y);
        out.Number("camOffsetX", offset.x);
        out.Number("camOffsetY", offset.y);
        out.Number("camFocusY", camera->FocusY());
        out.Number("camZoom", camera->Scale());
        out.Bool("camFollows", camera->enabled() && camera->FollowsHero());
    } else {
        for (const char* key :
             {"camX", "camY", "camOffsetX", "camOffsetY", "camFocusY", "camZoom", "camFollows"})
            out.Null(key);
    }
    out.Text("}");
    return out.Fits();
}

bool StageRunReport::MarkOutcome(const GamingManager& manager, char* line, size_t size) {
    const char *outcome = nullptr, *reason = nullptr;
    if (!OutcomeWords(manager, outcome, reason)) return false;
    size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '}') return false;
    LineWriter out(line, size, n - 1);
    out.Name("outcome", outcome);
    out.Name("reason", reason);
    out.Text("}");
    if (out.Fits()) return true;
    line[n - 1] = '}';  // no room: the line stays as it was
    line[n] = 0;
    return false;
}

// Runs after the physics module's step (modules are added in that order), so the hero's figures are
// those of the finished step, contacts included.
void StageRunReport::PhysicsStep(float) {
    if (!_trace || !_world) return;
    WritePending();
    GamingManager* gm = GamingManager::Instance();
    if (!gm) return;
    _hasPending = TraceLine(*gm, _world->clock(), _pending, sizeof _pending);
}

// The manager decides in its frame step, after the frame's physics steps: the decision belongs to the
// line of the last step, which is still waiting. A new manager (a restarted stage) starts undecided.
void StageRunReport::Draw() {
    if (!_trace) return;
    GamingManager* gm = GamingManager::Instance();
    const bool decided = gm && (gm->IsWin() || gm->IsDefeat());
    if (decided && !_outcomeSeen && _hasPending) MarkOutcome(*gm, _pending, sizeof _pending);
    _outcomeSeen = decided;
}

void StageRunReport::WritePending() {
    if (!_trace || !_hasPending) return;
    std::fputs(_pending, _trace);
    std::fputc('\n', _trace);
    _hasPending = false;
}

std::string StageRunReport::ErrorLine(const std::string& reason) {
    std::string out = "{\"outcome\":\"error\",\"reason\":";
    AppendQuoted(out, reason);
    return out + "}";
}

std::string StageRunReport::OutcomeLine(const GamingManager* gm) {
    if (!gm) return ErrorLine("the scene has no gaming manager");
    if (!gm->LoadError().empty()) return ErrorLine(gm->LoadError());
    std::string out = "{\"outcome\":";
    const char *outcome = "unfinished", *reason = "";
    OutcomeWords(*gm, outcome, reason);
    out += '"';
    out += outcome;
    out += "\",\"reason\":\"";
    out += reason;
    out += '"';
    const GamingRecorder* rec = GamingRecorder::Instance();
    out += ",\"time\":" + Number(rec ? rec->EscapedTime() : 0);
    out += ",\"coins\":" + std::to_string(rec ? rec->CoinCollectCount() : 0);
    out += ",\"injuries\":" + std::to_string(rec ? rec->InjureTimes() : 0);
    out += ",\"status\":";
    out += gm->IsWin() ? std::to_string(static_cast<int>(gm->GetStageStatus())) : "null";
    return out + "}";
}

}  // namespace Core
