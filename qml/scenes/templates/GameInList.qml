// One running session in the menu's list: the local game or an Internet game.
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    id: root
    objectName: "GameInList"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-20, 250)
    // Entries stack downwards in the order made.
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "GameInList")
                ++before
        }
        anchoredPosition = Qt.point(0, -10 - before * 265)
    }
    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Theme.row
        border.color: Theme.divider
        border.width: 2
    }
    SceneObject { objectName: "IconOneDevice"; active: false; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(20, -15); sizeDelta: Qt.point(60, 60)
        Text { anchors.centerIn: parent; text: "\ue32c"; font.family: "Material Icons"; font.pixelSize: 50; color: Theme.primaryInk } }
    SceneObject { objectName: "IconHosted"; active: false; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(20, -15); sizeDelta: Qt.point(60, 60)
        Text { anchors.centerIn: parent; text: "\ue7fb"; font.family: "Material Icons"; font.pixelSize: 50; color: Theme.primaryInk } }
    SceneObject { objectName: "IconInternet"; active: false; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(20, -15); sizeDelta: Qt.point(60, 60)
        Text { anchors.centerIn: parent; text: "\ue80b"; font.family: "Material Icons"; font.pixelSize: 50; color: Theme.primaryInk } }

    // The local game: up to four scores.
    SceneObject {
        objectName: "Side1Local"; active: false
        anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.72, 1); sizeDelta: Qt.point(0, 0)
        Label { objectName: "gamesListLocalDescr"; anchorMin: Qt.point(0, 0.62); anchorMax: Qt.point(1, 1); anchoredPosition: Qt.point(50, -10); sizeDelta: Qt.point(-100, 0); font.bold: true; font.pixelSize: 36 }
        Label { objectName: "gamesListLocalScore"; anchorMin: Qt.point(0, 0.38); anchorMax: Qt.point(1, 0.62); anchoredPosition: Qt.point(20, 0); sizeDelta: Qt.point(-40, 0); font.pixelSize: 28; color: Theme.inkSoft }
        // Each seat: its label over its score, both centred, so a long label
        // ("Гравець 4") keeps its first letter inside the card. The menu
        // spreads the seats in play over the side.
        Repeater {
            model: 4
            SceneObject {
                required property int index
                objectName: "localSeat" + (index + 1)
                anchorMin: Qt.point(index / 4, 0.03); anchorMax: Qt.point((index + 1) / 4, 0.38); sizeDelta: Qt.point(-20, 0); anchoredPosition: Qt.point(10, 0)
                Label { objectName: "localPlayer" + (index + 1) + "Label"; wrapMode: Text.NoWrap; anchorMin: Qt.point(0, 0.52); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 26; color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }
                Label { objectName: "Player" + (index + 1) + "Score"; active: false; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0.55); sizeDelta: Qt.point(0, 0); font.pixelSize: 34; font.bold: true; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.NoWrap }
            }
        }
    }
    SceneObject { objectName: "Side2Local"; active: false; anchorMin: Qt.point(0.72, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0) }

    // An Internet game: the two seats.
    Repeater {
        model: 2
        SceneObject {
            required property int index
            objectName: "Side" + (index + 1) + "Internet"
            active: false
            anchorMin: Qt.point(index === 0 ? 0 : 0.36, 0); anchorMax: Qt.point(index === 0 ? 0.36 : 0.72, 1); sizeDelta: Qt.point(0, 0)
            // Nick and score start clear of the avatar's level badge, which
            // juts out past its lower right corner.
            SceneButton {
                objectName: "Player" + (index + 1) + "Avatar"
                color: Theme.none
                accessibleKey: "access_player_details"
                anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(0, 0.5); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(index === 0 ? 90 : 10, 10); sizeDelta: Qt.point(110, 110)
                SceneImage { objectName: "avatarPicture"; raycastTarget: false; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); fillWithColor: false }
                SceneObject { objectName: "levelContainer"; anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); sizeDelta: Qt.point(44, 44)
                    Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.accent }
                    SceneText { objectName: "level"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; font.bold: true; horizontalAlignment: Text.AlignHCenter; color: Theme.inkOnAccent } }
            }
            Label { objectName: "Player" + (index + 1) + "Nick"; anchorMin: Qt.point(0, 0.55); anchorMax: Qt.point(1, 0.85); anchoredPosition: Qt.point(index === 0 ? 125 : 85, 0); sizeDelta: Qt.point(index === 0 ? -250 : -170, 0); font.pixelSize: 28; font.bold: true; elide: Text.ElideRight; wrapMode: Text.NoWrap }
            Label { objectName: "Player" + (index + 1) + "ScoreInternet"; anchorMin: Qt.point(0, 0.25); anchorMax: Qt.point(1, 0.55); anchoredPosition: Qt.point(index === 0 ? 125 : 85, 0); sizeDelta: Qt.point(index === 0 ? -250 : -170, 0); font.pixelSize: 34 }
            SceneObject {
                objectName: "Player" + (index + 1) + "LastTurnTextContainer"; active: false
                anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0.25); sizeDelta: Qt.point(-20, 0)
                Label { objectName: "Player" + (index + 1) + "LastTurnText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; color: Theme.inkSoft; elide: Text.ElideRight; wrapMode: Text.NoWrap }
            }
        }
    }
    Label { objectName: "lastTurnLabelSide1"; active: false; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.36, 0.2); sizeDelta: Qt.point(0, 0); font.pixelSize: 22 }
    Label { objectName: "lastTurnLabelSide2"; active: false; anchorMin: Qt.point(0.36, 0); anchorMax: Qt.point(0.72, 0.2); sizeDelta: Qt.point(0, 0); font.pixelSize: 22 }
    SceneObject { objectName: "unknownOpponentContainer"; active: false; anchorMin: Qt.point(0.36, 0); anchorMax: Qt.point(0.72, 1); sizeDelta: Qt.point(0, 0)
        Label { objectName: "unknownOpponentText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-20, -20); font.pixelSize: 28; color: Theme.inkSoft } }
    SceneObject { objectName: "knownOpponentContainer"; active: false; anchorMin: Qt.point(0.36, 0); anchorMax: Qt.point(0.72, 1); sizeDelta: Qt.point(0, 0) }

    // Whose turn, with the time left, and the way into the game.
    SceneObject { objectName: "yourTurn"; active: false; anchorMin: Qt.point(0.72, 0.62); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-20, 0)
        Label { objectName: "gamesListYourTurn"; anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; color: Theme.primaryInk; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "yourTurnCounter"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0.5); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; horizontalAlignment: Text.AlignHCenter } }
    SceneObject { objectName: "hisTurn"; active: false; anchorMin: Qt.point(0.72, 0.62); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-20, 0)
        Label { objectName: "gamesListHisTurn"; anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; color: Theme.inkSoft; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "hisTurnCounter"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0.5); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; horizontalAlignment: Text.AlignHCenter } }
    TextButton {
        objectName: "continueBtn"
        labelName: "continueBtnTxt"
        anchorMin: Qt.point(0.86, 0.3); anchorMax: Qt.point(0.86, 0.3)
        sizeDelta: Qt.point(250, 100)
        pixelSize: 30
    }
}
