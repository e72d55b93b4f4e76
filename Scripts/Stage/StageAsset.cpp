/*
 * Finds stage records by id, record name or display name, and supplies the goal texts and preview
 * picture that go with them. Load sorts its key to LoadById or LoadByName; both read through
 * LoadRecord, which notes the source file for later messages, and finish in WithContent, which
 * fetches the deferred templates when asked. Validate is a separate step that none of these
 * loaders calls, so whoever runs a stage has to ask for it.
 */
#include "Scripts/Stage/StageAsset.h"

#include <charconv>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Engine/Physics/PhysicsLimits.h"
#include "Engine/Render/Sprite.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Stage/StageMapCheck.h"

namespace Stage {

RR_REGISTER(StageAsset, Engine::Record) {
    RR_FIELD(id);
    RR_FIELD(name);
    RR_FIELD_LOADED_ON_USE(map);
    RR_FIELD_LOADED_ON_USE(theme);
    RR_FIELD_CHECKED(characterSpawnPosition, Engine::PhysicsLimits::CheckPoint);
    RR_FIELD(goals);
    RR_FIELD(isBossStage);
    RR_FIELD(freezeCameraAfterKillBoss);
    RR_FIELD(cameraFreezeDelay);
    RR_FIELD(thumbnail);
    RR_FIELD(endGameTime);
    RR_FIELD(bgm);
    RR_FIELD_LOADED_ON_USE(limitedCharacter);
}

namespace {
const char* const Completed = "通关";

std::string RecordFile(std::string_view recordName) {
    return "Records/" + std::string(recordName) + ".json";
}

// The path is filled in only while it is empty, so a record that already carries one keeps it. A
// null result is passed on for the caller to handle.
StageAsset* LoadRecord(std::string_view recordName, std::string& error) {
    auto* stage = Engine::AssetDatabase::Load<StageAsset>(recordName, error);
    if (stage && stage->SourceFile().empty()) stage->SetSourceFile(RecordFile(recordName));
    return stage;
}

// A stage asked for by key is about to be played: its map, theme and hero come with it.
StageAsset* WithContent(StageAsset* stage, std::string& error, bool withContent) {
    // A null stage passes straight through with the error its loader left, and failed content also
    // turns into null, so callers have a single result to test.
    return stage && (!withContent || stage->LoadContent(error)) ? stage : nullptr;
}

// Record names of the stage folder, without extension, in file-name order.
std::vector<std::string> StageRecordNames() {
    std::vector<std::string> names;
    const std::string dir = Engine::AssetDatabase::Root() + "/Records/" + std::string(StageAsset::Folder);
    for (const std::string& file : Engine::Files::ListFiles(dir)) {
        // Names of five characters or fewer go first: with a shorter one size() - 5 would wrap
        // round and compare would throw, and ".json" alone leaves no name. "Graveyard1.json"
        // becomes "Stages/Graveyard1".
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        names.push_back(std::string(StageAsset::Folder) + "/" + file.substr(0, file.size() - 5));
    }
    return names;
}
}  // namespace

Engine::Sprite* StageAsset::Thumbnail() const {
    if (thumbnail) return thumbnail;
    if (!_ownThumbnailTried && !Name().empty()) {
        // Set before the load, so a missing picture is neither searched for nor logged again on
        // later calls. A record without a name does not get here and can still try once it has
        // one.
        _ownThumbnailTried = true;
        std::string error;
        _ownThumbnail = Engine::AssetDatabase::Load<Engine::Sprite>("Thumbnails/" + Name(), error);
        if (!_ownThumbnail) Engine::Log::Warning(RecordFile(Name()) + ": no preview picture: " + error);
    }
    return _ownThumbnail;
}

std::string StageAsset::Goal1Text() const {
    return goals.size() >= 1 ? goals[0].GoalText() : Completed;
}

// With a single goal in the record, Goal1Text gives its sentence and this one falls back to "通关".
std::string StageAsset::Goal2Text() const {
    return goals.size() >= 2 ? goals[1].GoalText() : Completed;
}

StageAsset* StageAsset::Load(std::string_view key, std::string& error, bool withContent) {
    int id = 0;
    // The whole key must parse: "12" goes by id, while "12a" stops early and "Graveyard1" does not
    // start, so both go by name. A number too large for int also ends up as a name.
    auto r = std::from_chars(key.data(), key.data() + key.size(), id);
    if (!key.empty() && r.ec == std::errc() && r.ptr == key.data() + key.size())
        return LoadById(id, error, withContent);
    return LoadByName(key, error, withContent);
}

StageAsset* StageAsset::LoadById(int id, std::string& error, bool withContent) {
    // A broken record elsewhere in the folder does not keep the others from being found; it is named
    // when no stage has the id, since it may be the one asked for.
    std::string broken;
    for (const std::string& recordName : StageRecordNames()) {
        std::string e;
        StageAsset* stage = LoadRecord(recordName, e);
        if (!stage) {
            // Each record reports into its own string, so a skipped one leaves `error` alone; the
            // first failure is kept for the final message.
            if (broken.empty()) broken = e;
            continue;
        }
        // The search stops at the first match, so of two records sharing an id the one listed
        // later is not reached.
        if (stage->id == id) return WithContent(stage, error, withContent);
    }
    error = "no stage record with id " + std::to_string(id) + " in Records/" + std::string(Folder);
    if (!broken.empty()) error += " (one record could not be read: " + broken + ")";
    return nullptr;
}

StageAsset* StageAsset::LoadByName(std::string_view name, std::string& error, bool withContent) {
    // A record name first ("Stages/Graveyard1", or "Graveyard1" in the stage folder)...
    const std::string inFolder = std::string(Folder) + "/" + std::string(name);
    for (const std::string& candidate : {std::string(name), inFolder}) {
        if (!Engine::AssetDatabase::IsValidName(candidate)) continue;
        // Testing for the file separates "no such record" from "record present but bad": the first
        // moves on to the next candidate, the second returns with its own message instead of a
        // search by display name.
        if (!Engine::Files::Exists(Engine::AssetDatabase::Root() + "/" + RecordFile(candidate))) continue;
        return WithContent(LoadRecord(candidate, error), error, withContent);
    }
    // ...then the display name of a stage of the folder.
    for (const std::string& recordName : StageRecordNames()) {
        std::string e;
        StageAsset* stage = LoadRecord(recordName, e);
        if (stage && stage->name == name) return WithContent(stage, error, withContent);
    }
    error = "no stage record named \"" + std::string(name) + "\" in Records/" + std::string(Folder);
    return nullptr;
}

bool StageAsset::LoadContent(std::string& error) const {
    return Engine::AssetDatabase::LoadDeferred(*this, error);
}

bool StageAsset::Validate(std::string& error) const {
    // This runs for boss stages too. It accepts a record without a map, which is why the map is
    // tested again below for the other stages.
    if (!StageMapCheck::Check(*this, error)) return false;
    if (isBossStage) return true;
    const std::string file = _sourceFile.empty() ? "stage \"" + name + "\"" : _sourceFile;
    Engine::GameObject* m = map.Get();
    if (!m) {
        error = file +
                ": field \"map\" is not set; a stage that is not a boss stage needs a map with an "
                "EndPoint";
        return false;
    }
    if (!m->GetComponentInChildren<Entities::EndPoint>(true)) {
        error = file + ": field \"map\": template \"" + m->Name() +
                "\" holds no EndPoint; a stage that is not a boss stage is won at its end point (or set "
                "\"isBossStage\")";
        return false;
    }
    return true;
}

}  // namespace Stage
