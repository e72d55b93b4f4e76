/*
 * Keeps a list of buttons in step with the stored profiles and turns clicks into changes made
 * through PlayerManager. OnShow gathers the buttons, then refreshes the list. A refresh lines up
 * _playerNames with _playerButtons, so one index means the same profile in both, and the selected
 * name is found through that index. Creating, renaming and deleting first open another dialog,
 * whose callback leads to an Action_ method that changes the profiles and then hides this dialog
 * or refreshes the list. Those answers come later, so each callback holds a Ref to this dialog and
 * tests it before use.
 */
#include "Scripts/UI/Dialogs/PlayerManageDialog.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/UI/Dialogs/EnsureDialog.h"
#include "Scripts/UI/Dialogs/InputDialog.h"
#include "Scripts/UI/Dialogs/MessageDialog.h"

namespace UI::Dialogs {

using Player::PlayerManager;

RR_REGISTER(PlayerManageDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(playerList);
    RR_FIELD(createPlayerButton);
    RR_FIELD(playerButtonDefaultColor);
    RR_FIELD(playerButtonSelectedColor);
    RR_METHOD(OnClick_CreateNewPlayer);
    RR_METHOD(OnClick_Rename);
    RR_METHOD(OnClick_Delete);
    RR_METHOD(OnClick_Submit);
    RR_METHOD(Action_CreatePlayer);
    RR_METHOD(Action_RenamePlayer);
    RR_METHOD(Action_EnsureDelete);
    RR_METHOD(Action_AskForFirstPlayer);
}

namespace {
// May return null, for an empty slot or a button without a text, so the result is tested before
// use.
Engine::UIText* LabelOf(Engine::Button* b) {
    return b ? b->gameObject()->GetComponentInChildren<Engine::UIText>(true) : nullptr;
}
}  // namespace

void PlayerManageDialog::OnShow(const DataProvider&) {
    FindPlayerButtons();
    RefreshPlayerList();
}

// A null button still takes a slot: positions in _playerButtons keep matching the list's children,
// and the copying loop in RefreshPlayerList, which counts slots, still comes to an end.
void PlayerManageDialog::AddPlayerButton(Engine::Button* button) {
    _playerButtons.emplace_back(button);
    if (!button) return;
    Engine::Ref<PlayerManageDialog> self(this);
    Engine::Ref<Engine::Button> ref(button);
    // Selecting only marks the button; the current profile changes on submit.
    button->onClick.AddListener([self, ref] {
        if (PlayerManageDialog* d = self.Get()) {
            d->_selectedPlayerButton = ref;
            d->SetPlayerButtonColor();
        }
    });
}

// Gathers the slots only once, since a second pass would add every button again with a second
// listener. The flag is set only when playerList exists, so a call without one leaves the next
// call free to try.
void PlayerManageDialog::FindPlayerButtons() {
    if (_playerButtonsFound || !playerList) return;
    _playerButtonsFound = true;
    Engine::Transform& list = playerList->transform();
    for (size_t i = 0; i < list.ChildCount(); ++i)
        AddPlayerButton(list.GetChild(i)->gameObject()->GetComponent<Engine::Button>());
}

// Reads the names afresh, adds missing slots, shows the first n and marks the current profile.
// With 5 slots and 3 profiles, slots 0 to 2 are active and 3 and 4 are hidden but kept for later.
void PlayerManageDialog::RefreshPlayerList() {
    _playerNames = PlayerManager::PlayerNames();
    const size_t n = _playerNames.size();
    // Nothing limits the number of profiles: more than the slots get copies of the first slot.
    if (playerList && !_playerButtons.empty() && _playerButtons.front() && n > _playerButtons.size()) {
        Engine::World* world = Engine::World::Current();
        Engine::GameObject* model = _playerButtons.front()->gameObject();
        while (world && _playerButtons.size() < n) {
            Engine::GameObject* copy = world->Instantiate(*model, &playerList->transform());
            // The slot count is read before the copy is added, so it is the copy's own index: with
            // 4 slots present, the fifth button lands at y = -200.
            if (auto* rt = copy->GetComponent<Engine::RectTransform>())
                rt->anchoredPosition = {rt->anchoredPosition.x,
                                        -PlayerButtonHeight * float(_playerButtons.size())};
            AddPlayerButton(copy->GetComponent<Engine::Button>());
        }
    }
    for (size_t i = 0; i < _playerButtons.size(); ++i)
        if (Engine::Button* b = _playerButtons[i].Get()) b->gameObject()->SetActive(i < n);
    // A refresh drops a selection that was not submitted and goes back to the current profile.
    // With no current profile nothing is selected, and rename and delete then do nothing.
    _selectedPlayerButton = nullptr;
    const std::string current = PlayerManager::CurrentPlayerName();
    for (size_t i = 0; i < n && i < _playerButtons.size(); ++i) {
        Engine::Button* b = _playerButtons[i].Get();
        if (Engine::UIText* label = LabelOf(b)) label->SetText(_playerNames[i]);
        if (PlayerManager::CurrentPlayer() && _playerNames[i] == current) _selectedPlayerButton = b;
    }
    // The row after the last profile: 3 profiles put it at y = -150, and none put it at 0.
    if (createPlayerButton) createPlayerButton->anchoredPosition = {0, -PlayerButtonHeight * float(n)};
    // A scrolling list grows with its rows (the profiles and the new-profile button).
    if (playerList) {
        if (Engine::Transform* parent = playerList->transform().Parent()) {
            auto* content = parent->gameObject()->GetComponent<Engine::RectTransform>();
            Engine::Transform* viewport = parent->Parent();
            auto* scroll = viewport ? viewport->gameObject()->GetComponent<Engine::ScrollView>() : nullptr;
            // Only a parent that really is the scroll view's content is resized; in any other
            // layout its size is left alone. 3 profiles make 4 rows, a height of 200.
            if (content && scroll && scroll->content == content)
                content->sizeDelta = {content->sizeDelta.x, PlayerButtonHeight * float(n + 1)};
        }
    }
    SetPlayerButtonColor();
}

// Must run after every change of _selectedPlayerButton, because the colours are not derived from
// it anywhere else. With no selection, all buttons get the default colour.
void PlayerManageDialog::SetPlayerButtonColor() {
    for (auto& ref : _playerButtons)
        if (Engine::Button* b = ref.Get())
            b->normalColor =
                ref == _selectedPlayerButton ? playerButtonSelectedColor : playerButtonDefaultColor;
}

std::string PlayerManageDialog::SelectedPlayerName() const {
    // Testing the selection itself keeps an empty slot from matching an empty selection and
    // returning that slot's name.
    for (size_t i = 0; i < _playerButtons.size() && i < _playerNames.size(); ++i)
        if (_selectedPlayerButton && _playerButtons[i] == _selectedPlayerButton) return _playerNames[i];
    return {};
}

void PlayerManageDialog::OnClick_CreateNewPlayer() {
    Engine::Ref<PlayerManageDialog> self(this);
    InputDialog::Show({"新用户", "请输入你的名字:", "",
                       [self](const std::string& name) {
                           if (PlayerManageDialog* d = self.Get()) d->Action_CreatePlayer(name);
                       },
                       true});
}

void PlayerManageDialog::ShowNameExists(const std::string& name) {
    MessageDialog::Show({"提示:", Engine::Localization::Format("用户“{0}”已存在", {name})});
}

// Both failures leave this dialog open for another try. Success hides it without a refresh, as
// OnShow rebuilds the list the next time.
void PlayerManageDialog::Action_CreatePlayer(std::string playerName) {
    if (PlayerManager::PlayerExist(playerName)) {
        ShowNameExists(playerName);
        return;
    }
    // A name the manager refuses has been explained to the player already.
    if (!PlayerManager::CreatePlayer(playerName)) return;
    Hide();
}

void PlayerManageDialog::OnClick_Rename() {
    if (!_selectedPlayerButton) return;
    Engine::Ref<PlayerManageDialog> self(this);
    InputDialog::Show({"重命名用户", "请输入你的名字:", SelectedPlayerName(),
                       [self](const std::string& name) {
                           if (PlayerManageDialog* d = self.Get()) d->Action_RenamePlayer(name);
                       },
                       true});
}

void PlayerManageDialog::Action_RenamePlayer(std::string newName) {
    if (PlayerManager::PlayerExist(newName)) {
        ShowNameExists(newName);
        return;
    }
    // The old name is looked up when the answer arrives, not when the input dialog opened, so the
    // selection is tested again before it is used.
    const std::string oldName = SelectedPlayerName();
    if (!_selectedPlayerButton) return;
    PlayerManager::RenamePlayer(oldName, newName);
    RefreshPlayerList();
}

void PlayerManageDialog::OnClick_Delete() {
    if (!_selectedPlayerButton) return;
    Engine::Ref<PlayerManageDialog> self(this);
    EnsureDialogData data;
    data.title = "你确定吗?";
    data.content = Engine::Localization::Format("将从玩家薄中永久删除{0}", {SelectedPlayerName()});
    data.onPositiveClick = [self] {
        if (PlayerManageDialog* d = self.Get()) d->Action_EnsureDelete();
    };
    EnsureDialog::Show(data);
}

// Does nothing once a profile is current, which makes a repeated or delayed call harmless.
// Otherwise a successful name also hides this dialog, through Action_CreatePlayer.
void PlayerManageDialog::Action_AskForFirstPlayer() {
    if (PlayerManager::CurrentPlayer()) return;
    Engine::Ref<PlayerManageDialog> self(this);
    InputDialog::Show({"新用户", "请输入你的名字:", "",
                       [self](const std::string& name) {
                           PlayerManageDialog* d = self.Get();
                           if (!d) return;
                           d->Action_CreatePlayer(name);
                           // A refused name closes the input dialog like any commit: ask again once it
                           // has closed, so the player is never left without a profile.
                           if (!PlayerManager::CurrentPlayer())
                               d->Invoke<&PlayerManageDialog::Action_AskForFirstPlayer>(0);
                       },
                       false});
}

void PlayerManageDialog::Action_EnsureDelete() {
    if (!_selectedPlayerButton) return;
    PlayerManager::DeletePlayer(SelectedPlayerName());
    // Comes before the question below, so the list behind the input dialog no longer shows the
    // deleted name.
    RefreshPlayerList();
    // The last profile is gone: a new one must be made before anything else.
    if (!PlayerManager::CurrentPlayer()) Action_AskForFirstPlayer();
}

// The one place here where the selection becomes the current profile. With nothing selected the
// dialog just closes and the current profile stays as it was.
void PlayerManageDialog::OnClick_Submit() {
    if (_selectedPlayerButton) {
        // A profile that cannot be read keeps the dialog open (the player has been told why).
        if (!PlayerManager::SetCurrentPlayerName(SelectedPlayerName())) return;
    }
    Hide();
}

}  // namespace UI::Dialogs
