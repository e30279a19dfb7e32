// The menu's profile and notice dialogs: avatars, settings, help, new
// version and the rate prompt.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 60

    MenuDialogPanel {
        objectName: "avatarDialog"
        cardSize: Qt.point(1000, 1800)
        Label { objectName: "avatarDialogTitleText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-240, 100); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        IconButton { objectName: "avatarDialogCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        SceneScroll {
            objectName: "scrollContainer"
            anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -160); sizeDelta: Qt.point(-40, -330)
            SceneObject { objectName: "contentContainer"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); sizeDelta: Qt.point(0, 0) }
        }
        TextButton { objectName: "avatarCreditsButton"; labelName: "avatarCreditsText"; anchorMin: Qt.point(0.5, 0); anchorMax: Qt.point(0.5, 0); anchoredPosition: Qt.point(0, 85); sizeDelta: Qt.point(520, 110); color: Theme.neutral; pixelSize: 36 }
    }

    MenuDialogPanel {
        objectName: "settingsDialog"
        cardName: "settingsCard"
        cardSize: Qt.point(1000, 1900)
        Label { objectName: "settingsTitleText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-240, 100); font.pixelSize: 54; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        IconButton { objectName: "settingsCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }

        SceneObject {
            objectName: "nickChangeContainer"
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -150); sizeDelta: Qt.point(-60, 270)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionPlay }
            Label { id: nickLabel; objectName: "settingsNickChangeText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -15); sizeDelta: Qt.point(-60, 80); font.pixelSize: 38; font.bold: true }
            InputField { objectName: "nickName"; hintName: "settingsNickHint"; spokenName: nickLabel.plainText; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.64, 0); pivot: Qt.point(0, 0); anchoredPosition: Qt.point(30, 35); sizeDelta: Qt.point(-30, 120); font.pixelSize: 42; maximumLength: 20 }
            TextButton { objectName: "nickChangeButton"; labelName: "settingsNickChangeBtnText"; anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); pivot: Qt.point(1, 0); anchoredPosition: Qt.point(-30, 35); sizeDelta: Qt.point(290, 120); pixelSize: 38 }
        }

        SceneObject {
            objectName: "facebookContainer"
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -440); sizeDelta: Qt.point(-60, 300)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInfo }
            SceneObject {
                objectName: "FBNotLoggedInContainer"
                active: false
                anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0)
                Label { objectName: "settingsFbNotLoggedText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.66, 1); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(30, 0); sizeDelta: Qt.point(-40, -40); font.pixelSize: 32 }
                TextButton { objectName: "loginToFBButton"; labelName: "settingsFbLoginText"; anchorMin: Qt.point(1, 0.5); anchorMax: Qt.point(1, 0.5); pivot: Qt.point(1, 0.5); anchoredPosition: Qt.point(-30, 0); sizeDelta: Qt.point(260, 120); color: Theme.signInButton; pixelSize: 38 }
            }
            SceneObject {
                objectName: "FBLoggedInContainer"
                active: false
                anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0)
                SceneImage { objectName: "FBImage"; active: false; anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(0, 0.5); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(30, 0); sizeDelta: Qt.point(180, 180); fillWithColor: false }
                Label { objectName: "loggedInDescription"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(230, 0); sizeDelta: Qt.point(-560, -40); font.pixelSize: 38; font.bold: true; elide: Text.ElideRight }
                TextButton { objectName: "logoutFBButton"; labelName: "settingsFbLogoutText"; anchorMin: Qt.point(1, 0.5); anchorMax: Qt.point(1, 0.5); pivot: Qt.point(1, 0.5); anchoredPosition: Qt.point(-30, 0); sizeDelta: Qt.point(260, 120); color: Theme.neutral; pixelSize: 38 }
            }
            SceneObject {
                objectName: "signInUnavailableContainer"
                active: false
                anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0)
                Text { anchors.verticalCenter: parent.verticalCenter; x: 40; text: "\ue897"; color: Theme.inkSoft; font.family: "Material Icons"; font.pixelSize: 90 }
                Label { objectName: "settingsSignInUnavailableText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(160, 0); sizeDelta: Qt.point(-200, -40); font.pixelSize: 34; color: Theme.inkSoft }
            }
        }

        SceneObject {
            objectName: "otherSettingsContainer"
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -770); sizeDelta: Qt.point(-60, 1080)
            Label { objectName: "settingsSubtitleText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, 0); sizeDelta: Qt.point(-40, 80); font.pixelSize: 40; font.bold: true }
            // Rows 100 apart: the hand-off switch fits without a taller card.
            SettingsSwitch { labelName: "settingsTurnOffSoundsText"; toggleName: "soundToggle"; anchoredPosition: Qt.point(0, -90); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsTurnOffChatText"; toggleName: "chatToggle"; anchoredPosition: Qt.point(0, -190); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsTurnOffZoomText"; toggleName: "zoomToggle"; anchoredPosition: Qt.point(0, -290); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsTurnOffHandOffText"; toggleName: "handOffToggle"; anchoredPosition: Qt.point(0, -390); sizeDelta: Qt.point(-40, 100) }
            Label { objectName: "settingsIAmPlayingText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -510); sizeDelta: Qt.point(-40, 80); font.pixelSize: 40; font.bold: true }
            SettingsSwitch { labelName: "settingsAllLanguagesText"; toggleName: "allLanguagesToggle"; anchoredPosition: Qt.point(0, -590); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsUaLanguagesText"; toggleName: "UALanguageToggle"; anchoredPosition: Qt.point(0, -690); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsRuLanguagesText"; toggleName: "RULanguageToggle"; anchoredPosition: Qt.point(0, -790); sizeDelta: Qt.point(-40, 100) }
            SettingsSwitch { labelName: "settingsEnLanguagesText"; toggleName: "ENLanguageToggle"; anchoredPosition: Qt.point(0, -890); sizeDelta: Qt.point(-40, 100) }
            SchemeChoice { anchoredPosition: Qt.point(0, -990) }
        }
    }

    MenuDialogPanel {
        objectName: "helpDialog"
        cardSize: Qt.point(1000, 1860)
        Label { objectName: "helpDialogTitleText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-240, 100); font.pixelSize: 54; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        IconButton { objectName: "helpDialogCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        // Six tabs in two rows; the current one is not clickable (drawn pale).
        TextButton { objectName: "rulesBtn"; labelName: "helpDialogRulesBtnText"; anchorMin: Qt.point(0.18, 1); anchorMax: Qt.point(0.18, 1); anchoredPosition: Qt.point(0, -210); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        TextButton { objectName: "languagesBtn"; labelName: "helpDialogLanguagesBtnText"; anchorMin: Qt.point(0.5, 1); anchorMax: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -210); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        TextButton { objectName: "contactsBtn"; labelName: "helpDialogContactsBtnText"; anchorMin: Qt.point(0.82, 1); anchorMax: Qt.point(0.82, 1); anchoredPosition: Qt.point(0, -210); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        TextButton { objectName: "versionsBtn"; labelName: "helpDialogVersionsBtnText"; anchorMin: Qt.point(0.18, 1); anchorMax: Qt.point(0.18, 1); anchoredPosition: Qt.point(0, -325); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        TextButton { objectName: "ratingsBtn"; labelName: "helpDialogRatingsBtnText"; anchorMin: Qt.point(0.5, 1); anchorMax: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -325); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        TextButton { objectName: "levelsBtn"; labelName: "helpDialogLevelsBtnText"; anchorMin: Qt.point(0.82, 1); anchorMax: Qt.point(0.82, 1); anchoredPosition: Qt.point(0, -325); sizeDelta: Qt.point(300, 100); pixelSize: 32 }
        SceneScroll {
            objectName: "scrollContainer"
            anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -400); sizeDelta: Qt.point(-80, -580)
            HelpText { objectName: "rulesText"; textName: "helpDialogRulesText" }
            HelpText { objectName: "languagesTxt"; textName: "helpDialogLanguagesText" }
            HelpText { objectName: "contactsTxt"; textName: "helpDialogContactsText" }
            HelpText { objectName: "versionsTxt"; textName: "helpDialogVersionsText" }
            HelpText { objectName: "ratingsTxt"; textName: "helpDialogRatingsText" }
            HelpText { objectName: "levelsTxt"; textName: "helpDialogLevelsText" }
        }
        TextButton { objectName: "helpMailButton"; labelName: "helpDialogMailBtnText"; active: false; anchorMin: Qt.point(0.5, 0); anchorMax: Qt.point(0.5, 0); anchoredPosition: Qt.point(0, 95); sizeDelta: Qt.point(560, 120); pixelSize: 38 }
    }

    MenuDialogPanel {
        objectName: "newVersionDialog"
        cardSize: Qt.point(900, 860)
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 40; text: "\ue923"; color: Theme.primary; font.family: "Material Icons"; font.pixelSize: 140 }
        IconButton { objectName: "newVersionCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        Label { objectName: "newVersionTitleText"; anchorMin: Qt.point(0, 0.58); anchorMax: Qt.point(1, 0.74); sizeDelta: Qt.point(-80, 0); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "newVersionText"; anchorMin: Qt.point(0, 0.28); anchorMax: Qt.point(1, 0.58); sizeDelta: Qt.point(-100, 0); font.pixelSize: 36; horizontalAlignment: Text.AlignHCenter }
        TextButton { objectName: "newVersionDownloadButton"; labelName: "newVersionButtonText"; anchorMin: Qt.point(0.5, 0.13); anchorMax: Qt.point(0.5, 0.13); sizeDelta: Qt.point(460, 120) }
    }

    MenuDialogPanel {
        objectName: "rateGameDialog"
        cardSize: Qt.point(900, 900)
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 40; text: "\ue838\ue838\ue838\ue838\ue838"; color: Theme.accent; font.family: "Material Icons"; font.pixelSize: 110 }
        Label { objectName: "rateGameTitleText"; anchorMin: Qt.point(0, 0.6); anchorMax: Qt.point(1, 0.76); sizeDelta: Qt.point(-80, 0); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "rateGameContentText"; anchorMin: Qt.point(0, 0.3); anchorMax: Qt.point(1, 0.6); sizeDelta: Qt.point(-100, 0); font.pixelSize: 34; horizontalAlignment: Text.AlignHCenter }
        TextButton { objectName: "rateGameDontWantButton"; labelName: "rateGameDontWantText"; anchorMin: Qt.point(0.27, 0.14); anchorMax: Qt.point(0.27, 0.14); sizeDelta: Qt.point(360, 120); color: Theme.neutral; pixelSize: 38 }
        TextButton { objectName: "rateGameButton"; labelName: "rateGameBtnText"; anchorMin: Qt.point(0.73, 0.14); anchorMax: Qt.point(0.73, 0.14); sizeDelta: Qt.point(360, 120); pixelSize: 38 }
    }
}
