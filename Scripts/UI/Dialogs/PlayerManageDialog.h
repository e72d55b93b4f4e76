#pragma once
// The player profiles: one button per profile (the current one selected), and buttons to make a new
// profile, give the selected one a new name, delete it, or make it current.
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Scripts/Core/UI/DialogBase.h"

namespace UI::Dialogs {

class PlayerManageDialog : public Core::UI::DialogBase<PlayerManageDialog, Core::UI::NoData> {
    RR_TYPE(PlayerManageDialog)
public:
    PlayerManageDialog() = default;

    static constexpr float PlayerButtonHeight = 50.0f;

    // Its children are the profile buttons, one per profile slot, in list order. More profiles than
    // slots get copies of the first slot.
    Engine::Ref<Engine::RectTransform> playerList;
    // Placed right under the last profile button.
    Engine::Ref<Engine::RectTransform> createPlayerButton;
    Engine::Color playerButtonDefaultColor{1, 1, 1, 1};
    Engine::Color playerButtonSelectedColor{0.96f, 0.70f, 0.21f, 1};

    void FindPlayerButtons();
    void RefreshPlayerList();
    void SetPlayerButtonColor();

    void OnClick_CreateNewPlayer();
    void OnClick_Rename();
    void OnClick_Delete();
    void OnClick_Submit();
    void Action_CreatePlayer(std::string playerName);
    void Action_RenamePlayer(std::string newName);
    void Action_EnsureDelete();
    // The input dialog that cannot be cancelled, while no profile is current.
    void Action_AskForFirstPlayer();

    // The name on the selected button; empty when none is selected.
    std::string SelectedPlayerName() const;
    Engine::Button* PlayerButton(size_t i) const {
        return i < _playerButtons.size() ? _playerButtons[i].Get() : nullptr;
    }

protected:
    void OnShow(const DataProvider& data) override;

private:
    void AddPlayerButton(Engine::Button* button);
    void ShowNameExists(const std::string& name);

    std::vector<Engine::Ref<Engine::Button>> _playerButtons;
    bool _playerButtonsFound = false;
    Engine::Ref<Engine::Button> _selectedPlayerButton;
    std::vector<std::string> _playerNames;
};

}  // namespace UI::Dialogs
