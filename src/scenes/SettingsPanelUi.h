// SettingsPanelUi.h — builds the settings panel the main menu and both pause panels share (see
// SettingsMenu): a modal "GameSettingsPanel" over `canvasRoot`, its rows in a scrolling list, and
// its place with the scene's back key.
#pragma once

class AudioSource;
class BackKey;
class SettingsMenu;
class Transform;

SettingsMenu& buildSettingsPanel(Transform& canvasRoot, BackKey& back, AudioSource* clickSound);
