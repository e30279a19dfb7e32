#pragma once
// Hands the scene files the "access_" texts of the interface language: the
// names a screen reader says of the icon buttons, looked up by key in QML
// (SceneTexts.texts["access_close"]) so that clones made later have them too.
namespace platform {
class Scenes;
}

// At each scene start: a language switch restarts the app through the intro.
void shareScreenReaderTexts(platform::Scenes& scenes);
