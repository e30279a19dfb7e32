// The menu's dialogs: new game (one device, friend, random opponent), rule
// variant, nickname, new level, finished games, exit.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 60

    MenuDialogPanel {
        objectName: "newGameDialog"
        cardSize: Qt.point(980, 1500)
        Label {
            objectName: "newGameDialogTitle"
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-200, 100)
            font.pixelSize: 56; font.bold: true; horizontalAlignment: Text.AlignHCenter
        }
        IconButton {
            objectName: "newGameCloseButton"
            anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1)
            anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100)
            glyph: "\ue5cd"; color: Theme.neutral
        }
        // One device.
        SceneObject {
            objectName: "oneDeviceContainer"
            anchorMin: Qt.point(0, 0.64); anchorMax: Qt.point(1, 0.9); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionPlay }
            Label { objectName: "newGameDialogOneDeviceTitle"; anchorMin: Qt.point(0, 0.7); anchorMax: Qt.point(0.7, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 44 }
            Label { objectName: "newGameDialogOneDeviceDescr"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.68, 0.7); sizeDelta: Qt.point(-40, -20); font.pixelSize: 32; color: Theme.inkSoft }
            TextButton { objectName: "oneDeviceStartButton"; labelName: "newGameDialogStart1"; anchorMin: Qt.point(0.85, 0.5); anchorMax: Qt.point(0.85, 0.5); sizeDelta: Qt.point(250, 120) }
        }
        SceneObject {
            objectName: "oneDeviceWarning"
            active: false
            anchorMin: Qt.point(0, 0.64); anchorMax: Qt.point(1, 0.9); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionWarning }
            Label { objectName: "newGameDialogWarnTitle"; anchorMin: Qt.point(0, 0.72); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 44 }
            Label { objectName: "newGameDialogWarnDescr"; anchorMin: Qt.point(0, 0.35); anchorMax: Qt.point(1, 0.72); sizeDelta: Qt.point(-40, 0); font.pixelSize: 32; color: Theme.inkSoft }
            TextButton { objectName: "oneDeviceWarnNewButton"; labelName: "newGameDialogWarnNew"; anchorMin: Qt.point(0.27, 0.17); anchorMax: Qt.point(0.27, 0.17); sizeDelta: Qt.point(400, 110); color: Theme.neutral; pixelSize: 36 }
            TextButton { objectName: "oneDeviceWarnContinueButton"; labelName: "newGameDialogWarnCont"; anchorMin: Qt.point(0.73, 0.17); anchorMax: Qt.point(0.73, 0.17); sizeDelta: Qt.point(400, 110); pixelSize: 36 }
        }
        // With a friend: host or join with a code.
        SceneObject {
            objectName: "withFriendContainer"
            anchorMin: Qt.point(0, 0.36); anchorMax: Qt.point(1, 0.62); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInfo }
            Label { objectName: "newGameDialogFriendTitle"; anchorMin: Qt.point(0, 0.7); anchorMax: Qt.point(0.7, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 44 }
            Label { objectName: "newGameDialogFriendDescr"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.68, 0.7); sizeDelta: Qt.point(-40, -20); font.pixelSize: 32; color: Theme.inkSoft }
            TextButton { objectName: "withFriendStartButton"; labelName: "newGameDialogStart2"; anchorMin: Qt.point(0.85, 0.5); anchorMax: Qt.point(0.85, 0.5); sizeDelta: Qt.point(250, 120) }
        }
        SceneObject {
            objectName: "withFriendChoice"
            active: false
            anchorMin: Qt.point(0, 0.36); anchorMax: Qt.point(1, 0.62); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInfo }
            Label { objectName: "newGameDialogFriendChoiceTitle"; anchorMin: Qt.point(0, 0.72); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 44 }
            Label { objectName: "newGameDialogFriendChoiceDescr"; anchorMin: Qt.point(0, 0.35); anchorMax: Qt.point(1, 0.72); sizeDelta: Qt.point(-40, 0); font.pixelSize: 32; color: Theme.inkSoft }
            TextButton { objectName: "friendCreateButton"; labelName: "newGameDialogCreate"; anchorMin: Qt.point(0.27, 0.17); anchorMax: Qt.point(0.27, 0.17); sizeDelta: Qt.point(380, 110) }
            TextButton { objectName: "friendJoinButton"; labelName: "newGameDialogJoin"; anchorMin: Qt.point(0.73, 0.17); anchorMax: Qt.point(0.73, 0.17); sizeDelta: Qt.point(380, 110) }
        }
        SceneObject {
            objectName: "withFriendCode"
            active: false
            anchorMin: Qt.point(0, 0.36); anchorMax: Qt.point(1, 0.62); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInfo }
            Label { objectName: "newGameDialogCodeDescr"; anchorMin: Qt.point(0, 0.72); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-40, 0); font.pixelSize: 34 }
            InputField { objectName: "withFriendCodeInput"; hintName: "withFriendCodeHint"; anchorMin: Qt.point(0.1, 0.44); anchorMax: Qt.point(0.9, 0.64); sizeDelta: Qt.point(0, 0); font.pixelSize: 44 }
            SceneObject {
                objectName: "wrongCodeErrorMessage"
                active: false
                anchorMin: Qt.point(0, 0.3); anchorMax: Qt.point(1, 0.42); sizeDelta: Qt.point(0, 0)
                Label { objectName: "newGameDialogCodeError"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-40, 0); color: Theme.dangerInk; font.pixelSize: 30; horizontalAlignment: Text.AlignHCenter }
            }
            TextButton { objectName: "codeCancelButton"; labelName: "newGameDialogCancel"; anchorMin: Qt.point(0.27, 0.14); anchorMax: Qt.point(0.27, 0.14); sizeDelta: Qt.point(380, 100); color: Theme.neutral }
            TextButton { objectName: "codeJoinButton"; labelName: "newGameDialogCodeJoin"; anchorMin: Qt.point(0.73, 0.14); anchorMax: Qt.point(0.73, 0.14); sizeDelta: Qt.point(380, 100) }
        }
        // A random opponent.
        SceneObject {
            objectName: "randomOpponentContainer"
            anchorMin: Qt.point(0, 0.08); anchorMax: Qt.point(1, 0.34); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInternet }
            Label { objectName: "newGameDialogInternetTitle"; anchorMin: Qt.point(0, 0.7); anchorMax: Qt.point(0.7, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 44 }
            Label { objectName: "newGameDialogInternetDescr"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.68, 0.7); sizeDelta: Qt.point(-40, -20); font.pixelSize: 28; color: Theme.inkSoft }
            TextButton { objectName: "randomOpponentStartButton"; labelName: "newGameDialogStart3"; anchorMin: Qt.point(0.85, 0.5); anchorMax: Qt.point(0.85, 0.5); sizeDelta: Qt.point(250, 120) }
        }
        SceneObject {
            objectName: "maximumSessionsErrorMessage"
            active: false
            anchorMin: Qt.point(0, 0.08); anchorMax: Qt.point(1, 0.62); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionError }
            Label { objectName: "newGameDialogMaxSessions"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-80, -80); color: Theme.dangerInk; horizontalAlignment: Text.AlignHCenter }
        }
        SceneObject {
            objectName: "noInternetErrorMessage"
            active: false
            anchorMin: Qt.point(0, 0.08); anchorMax: Qt.point(1, 0.62); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionMuted }
            Label { objectName: "newGameDialogNoInternet"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-80, -80); color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }
        }
    }

    MenuDialogPanel {
        objectName: "newGameSettingsDialog"
        cardSize: Qt.point(960, 1100)
        Label { objectName: "newGameSettingsTitle"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-200, 100); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        IconButton { objectName: "newGameSettingsCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-40, -40); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        SceneObject {
            anchorMin: Qt.point(0, 0.47); anchorMax: Qt.point(1, 0.85); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionPlay }
            Label { objectName: "newGameSettingsFewWordsTitle"; anchorMin: Qt.point(0, 0.75); anchorMax: Qt.point(0.7, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 42 }
            Label { objectName: "newGameSettingsFewWordsDescr"; anchorMin: Qt.point(0, 0.2); anchorMax: Qt.point(0.68, 0.75); sizeDelta: Qt.point(-40, 0); font.pixelSize: 30; color: Theme.inkSoft }
            Label { objectName: "newGameSettingsFewWordsBonus"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.68, 0.2); sizeDelta: Qt.point(-40, 0); font.pixelSize: 30; color: Theme.primaryInk; font.bold: true }
            TextButton { objectName: "fewWordsButton"; labelName: "newGameSettingsStart1"; anchorMin: Qt.point(0.85, 0.5); anchorMax: Qt.point(0.85, 0.5); sizeDelta: Qt.point(250, 120) }
        }
        SceneObject {
            anchorMin: Qt.point(0, 0.06); anchorMax: Qt.point(1, 0.44); sizeDelta: Qt.point(-60, 0)
            Rectangle { anchors.fill: parent; radius: 28; color: Theme.sectionInfo }
            Label { objectName: "newGameSettingsOneLineTitle"; anchorMin: Qt.point(0, 0.75); anchorMax: Qt.point(0.7, 1); sizeDelta: Qt.point(-40, 0); font.bold: true; font.pixelSize: 42 }
            Label { objectName: "newGameSettingsOneLineDescr"; anchorMin: Qt.point(0, 0.2); anchorMax: Qt.point(0.68, 0.75); sizeDelta: Qt.point(-40, 0); font.pixelSize: 30; color: Theme.inkSoft }
            Label { objectName: "newGameSettingsOneLineBonus"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.68, 0.2); sizeDelta: Qt.point(-40, 0); font.pixelSize: 30; color: Theme.primaryInk; font.bold: true }
            TextButton { objectName: "oneLineButton"; labelName: "newGameSettingsStart2"; anchorMin: Qt.point(0.85, 0.5); anchorMax: Qt.point(0.85, 0.5); sizeDelta: Qt.point(250, 120) }
        }
    }

    MenuDialogPanel {
        objectName: "nameDialog"
        cardSize: Qt.point(920, 760)
        Label { objectName: "nameDialogTitle"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -40); sizeDelta: Qt.point(-80, 100); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "nameDialogQuestion"; anchorMin: Qt.point(0, 0.55); anchorMax: Qt.point(1, 0.8); sizeDelta: Qt.point(-100, 0); font.pixelSize: 36; horizontalAlignment: Text.AlignHCenter }
        InputField { objectName: "nameInput"; hintName: "placeholderText"; anchorMin: Qt.point(0.1, 0.36); anchorMax: Qt.point(0.9, 0.52); sizeDelta: Qt.point(0, 0); font.pixelSize: 44; maximumLength: 20 }
        TextButton { objectName: "nameDialogButton"; labelName: "nameDialogButtonText"; anchorMin: Qt.point(0.5, 0.15); anchorMax: Qt.point(0.5, 0.15); sizeDelta: Qt.point(460, 120) }
    }

    MenuDialogPanel {
        objectName: "newLevelDialog"
        cardSize: Qt.point(900, 800)
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 40; text: "\uea23"; color: Theme.accent; font.family: "Material Icons"; font.pixelSize: 140 }
        Label { objectName: "title"; anchorMin: Qt.point(0, 0.55); anchorMax: Qt.point(1, 0.72); sizeDelta: Qt.point(-80, 0); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "description"; anchorMin: Qt.point(0, 0.28); anchorMax: Qt.point(1, 0.55); sizeDelta: Qt.point(-100, 0); font.pixelSize: 34; horizontalAlignment: Text.AlignHCenter }
        TextButton { objectName: "newLevelDialogButton"; labelName: "buttonLabel"; anchorMin: Qt.point(0.5, 0.13); anchorMax: Qt.point(0.5, 0.13); sizeDelta: Qt.point(460, 120) }
    }

    MenuDialogPanel {
        objectName: "historyDialog"
        cardSize: Qt.point(1000, 1600)
        Label { objectName: "historyDialogTitle"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-200, 100); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "historyDialogLastUpdate"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -120); sizeDelta: Qt.point(-100, 60); font.pixelSize: 28; color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }
        SceneObject {
            objectName: "historyCounter"; active: false
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(30, -30); sizeDelta: Qt.point(70, 70)
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.danger }
            SceneText { objectName: "historyCounterText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); color: Theme.inkOnFill; font.bold: true; font.pixelSize: 34; horizontalAlignment: Text.AlignHCenter }
        }
        SceneScroll {
            objectName: "scrollList"
            // Room below for the close button.
            anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); anchoredPosition: Qt.point(0, 0); sizeDelta: Qt.point(-40, -400)
            SceneObject {
                objectName: "scrollContainer"
                anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0)
                SceneObject { objectName: "GamesHistoryList"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0) }
            }
        }
        Label { objectName: "noItemsInHistoryText"; anchorMin: Qt.point(0, 0.45); anchorMax: Qt.point(1, 0.55); sizeDelta: Qt.point(-100, 0); color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter
            SceneText { objectName: "historyDialogEmptyText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); color: Theme.inkSoft; font.pixelSize: 38; horizontalAlignment: Text.AlignHCenter }
        }
        // Below the list, as the turn history's.
        IconButton { objectName: "historyDialogCloseButton"; anchorMin: Qt.point(0.5, 0); anchorMax: Qt.point(0.5, 0); anchoredPosition: Qt.point(0, 100); sizeDelta: Qt.point(130, 130); glyph: "\ue5cd"; color: Theme.neutral }
    }

    MenuDialogPanel {
        objectName: "exitConfirmDialog"
        cardSize: Qt.point(900, 600)
        Label { objectName: "exitConfirmTitleText"; anchorMin: Qt.point(0, 0.72); anchorMax: Qt.point(1, 0.95); sizeDelta: Qt.point(-80, 0); font.pixelSize: 48; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "exitConfirmText"; anchorMin: Qt.point(0, 0.38); anchorMax: Qt.point(1, 0.72); sizeDelta: Qt.point(-100, 0); font.pixelSize: 36; horizontalAlignment: Text.AlignHCenter }
        TextButton { objectName: "exitConfirmNoButton"; labelName: "exitConfirmNoText"; anchorMin: Qt.point(0.27, 0.17); anchorMax: Qt.point(0.27, 0.17); sizeDelta: Qt.point(360, 120); color: Theme.neutral }
        TextButton { objectName: "exitConfirmYesButton"; labelName: "exitConfirmYesText"; anchorMin: Qt.point(0.73, 0.17); anchorMax: Qt.point(0.73, 0.17); sizeDelta: Qt.point(360, 120) }
    }
}
