// The profile save reader: any save file is read or refused with a message, never crashes the start;
// a profile it read is used as the game uses it and saves and reads back the same.
//
// The input is the save's JSON, stored Base64 as the game stores it; an input starting with '!' is the
// file's bytes as they are.
#include <cstdlib>

#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Stage/StageStatus.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    std::string_view text = Fuzz::Text(data, size);
    const std::string file = Fuzz::Scratch() + "/Player.sav";
    if (!text.empty() && text[0] == '!')
        Fuzz::WriteFile(file, text.substr(1));
    else
        Fuzz::WriteFile(file, Player::SaveUtil::Encrypt(text));
    Player::PlayerSave p;
    std::string error;
    if (!Player::SaveUtil::Load(file, p, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // What the chapter and story scenes ask of a profile.
    for (int id = -1; id <= p.CompletedStoryStage(); ++id)
        if (p.StageCompleted(id)) (void)Stage::StageStatusExtensions::BrainCount(p.GetStageStatus(id));
    (void)p.GetBrainCount(0, 1000);
    (void)p.GetBrainCount(-5, 3);
    const std::string again = Fuzz::Scratch() + "/Again.sav";
    Player::PlayerSave q;
    if (!Player::SaveUtil::Save(p, again, error) || !Player::SaveUtil::Load(again, q, error)) std::abort();
    if (q.name != p.name || q.coinCount != p.coinCount || q.diamondCount != p.diamondCount ||
        q.stageGoalStatusList != p.stageGoalStatusList)
        std::abort();
    return 0;
}
