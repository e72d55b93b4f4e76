#pragma once
// The data record of one stage, stored as Records/<Name>.json with "record": "StageAsset".
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Data/Asset.h"
#include "Scripts/Stage/StageGoal.h"

namespace Engine {
class AudioClip;
class Sprite;
}  // namespace Engine

namespace Stage {

class StageAsset : public Engine::Record {
    RR_TYPE(StageAsset)
public:
    // Sequence number over the whole story; the index of the stage's result in a profile.
    int id = 0;
    std::string name;
    // The map, the theme and the hero are loaded with LoadContent (Load does it), not with the record:
    // a list of stages does not load every stage.
    Engine::Ref<Engine::GameObject> map;    // template: lands, enemies, pickups, triggers, the end point
    Engine::Ref<Engine::GameObject> theme;  // template: the background
    Engine::Vec2 characterSpawnPosition;
    std::vector<StageGoal> goals;  // only the first two count
    bool isBossStage = false;
    bool freezeCameraAfterKillBoss = false;
    float cameraFreezeDelay = 5;
    // The preview picture when the record names one; else Thumbnail() finds the stage's own.
    Engine::Sprite* thumbnail = nullptr;
    float endGameTime = 2;  // seconds between detecting the win and the win panel
    Engine::AudioClip* bgm = nullptr;
    Engine::Ref<Engine::GameObject> limitedCharacter;  // a hero template replacing the default one

    // The stage's preview picture: `thumbnail`, or else Sprites/Thumbnails/<record name> (drawn from the
    // stage by tools/art/make_thumbnails.py), read on first use so that a scene naming records (the
    // title names the first stage, the chapters all of them) reads only the pictures it shows. nullptr
    // when there is none, told once in the log.
    Engine::Sprite* Thumbnail() const;

    // The sentence of the first (second) goal, or "通关" when the stage has none.
    std::string Goal1Text() const;
    std::string Goal2Text() const;

    // Folder under Records/ that holds the story's stage records.
    static constexpr std::string_view Folder = "Stages";

    // The stage record by record name ("Stages/Graveyard1" or "Graveyard1") or, when `key` is a whole
    // number, by id among the records of the stage folder, with its content (LoadContent). nullptr with
    // a message naming the file and field when the record or its content is missing or bad. Without
    // `withContent` only the record is read; the stage scene loads the content when it builds the stage.
    static StageAsset* Load(std::string_view key, std::string& error, bool withContent = true);
    static StageAsset* LoadById(int id, std::string& error, bool withContent = true);
    static StageAsset* LoadByName(std::string_view name, std::string& error, bool withContent = true);

    // Loads the map, theme and hero templates (once; every call counts them as used by the scene
    // being loaded). False with a message naming the record's file and field.
    bool LoadContent(std::string& error) const;
    // Checks what the stage run needs of the record beyond its field types: a map holding an end point
    // unless it is a boss stage. False with a message naming the stage file and the object.
    bool Validate(std::string& error) const;
    // "Records/Stages/Graveyard1.json": the file the record came from, for messages.
    const std::string& SourceFile() const { return _sourceFile; }
    void SetSourceFile(std::string f) { _sourceFile = std::move(f); }

private:
    std::string _sourceFile;
    mutable Engine::Sprite* _ownThumbnail = nullptr;
    mutable bool _ownThumbnailTried = false;
};

}  // namespace Stage
