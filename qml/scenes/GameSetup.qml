// The one-device set-up (how many players) and the end of the game.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

Item {
    anchors.fill: parent
    z: 50

    SceneObject {
        objectName: "mainMenu"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Rectangle {
            anchors.fill: parent
            color: "#CC000000"
        }
        Card {
            sizeDelta: Qt.point(900, 900)
            SceneText {
                objectName: "oneDeviceGameTitleTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -50)
                sizeDelta: Qt.point(-80, 120)
                color: Palette.primary
                font.family: Palette.family
                font.pixelSize: 72
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            SceneText {
                objectName: "oneDevicePlayersTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -210)
                sizeDelta: Qt.point(-80, 100)
                color: Palette.ink
                font.family: Palette.family
                font.pixelSize: 44
                horizontalAlignment: Text.AlignHCenter
            }
            IconButton {
                objectName: "playersCountMinusButton"
                anchorMin: Qt.point(0.2, 0.5)
                anchorMax: Qt.point(0.2, 0.5)
                glyph: "\ue15b"
                color: "#546E7A"
            }
            SceneInput {
                objectName: "inputPlayersCount"
                inputText: "2"
                anchorMin: Qt.point(0.5, 0.5)
                anchorMax: Qt.point(0.5, 0.5)
                sizeDelta: Qt.point(220, 150)
                interactable: false
                font.pixelSize: 80
                field.horizontalAlignment: TextInput.AlignHCenter
            }
            IconButton {
                objectName: "playersCountPlusButton"
                anchorMin: Qt.point(0.8, 0.5)
                anchorMax: Qt.point(0.8, 0.5)
                glyph: "\ue145"
                color: "#546E7A"
            }
            IconButton {
                objectName: "startGameButton"
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 150)
                sizeDelta: Qt.point(190, 190)
                glyph: "\ue037"
            }
        }
    }

    SceneObject {
        objectName: "GameOverUI"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Rectangle {
            anchors.fill: parent
            color: "#99000000"
        }
        Card {
            sizeDelta: Qt.point(900, 700)
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                text: "\uea23"
                color: Palette.accent
                font.family: "Material Icons"
                font.pixelSize: 150
            }
            SceneText {
                objectName: "gameOverText"
                anchorMin: Qt.point(0, 0.35)
                anchorMax: Qt.point(1, 0.7)
                sizeDelta: Qt.point(-80, 0)
                color: Palette.ink
                font.family: Palette.family
                font.pixelSize: 64
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            // An Internet game's final scores, under who won.
            SceneText {
                objectName: "gameOverScoresText"
                active: false
                anchorMin: Qt.point(0, 0.31)
                anchorMax: Qt.point(1, 0.47)
                sizeDelta: Qt.point(-80, 0)
                color: Palette.inkSoft
                font.family: Palette.family
                font.pixelSize: 40
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.Fit
            }
            IconButton {
                objectName: "restartButton"
                anchorMin: Qt.point(0.3, 0)
                anchorMax: Qt.point(0.3, 0)
                anchoredPosition: Qt.point(0, 130)
                glyph: "\ue042"
            }
            TextButton {
                objectName: "gameOverMenuButton"
                labelName: "backToMenuBtnTxt"
                anchorMin: Qt.point(0.68, 0)
                anchorMax: Qt.point(0.68, 0)
                anchoredPosition: Qt.point(0, 130)
                sizeDelta: Qt.point(400, 130)
                color: "#546E7A"
            }
        }
    }
}
