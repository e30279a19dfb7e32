// The one-device set-up (how many players) and the end of the game.
import QtQuick
import Verdano.Platform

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
            color: Theme.curtainDeep
        }
        Card {
            sizeDelta: Qt.point(900, 1580)
            SceneText {
                objectName: "oneDeviceGameTitleTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -40)
                sizeDelta: Qt.point(-80, 120)
                color: Theme.primary
                font.family: Theme.family
                font.pixelSize: 72
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            SceneText {
                id: playersText
                objectName: "oneDevicePlayersTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -170)
                sizeDelta: Qt.point(-80, 80)
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 44
                horizontalAlignment: Text.AlignHCenter
            }
            IconButton {
                objectName: "playersCountMinusButton"
                anchorMin: Qt.point(0.2, 1)
                anchorMax: Qt.point(0.2, 1)
                anchoredPosition: Qt.point(0, -340)
                glyph: "\ue15b"
                color: Theme.neutral
            }
            SceneInput {
                objectName: "inputPlayersCount"
                spokenName: playersText.plainText
                inputText: "2"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -340)
                sizeDelta: Qt.point(220, 150)
                interactable: false
                font.pixelSize: 80
                field.horizontalAlignment: TextInput.AlignHCenter
            }
            IconButton {
                objectName: "playersCountPlusButton"
                anchorMin: Qt.point(0.8, 1)
                anchorMax: Qt.point(0.8, 1)
                anchoredPosition: Qt.point(0, -340)
                glyph: "\ue145"
                color: Theme.neutral
            }
            // Each seat: a person or the computer at a level; a tap moves on.
            Repeater {
                model: 4
                TextButton {
                    required property int index
                    objectName: "seatChoice_p" + (index + 1)
                    labelName: "seatChoiceTxt_p" + (index + 1)
                    active: index < 2
                    anchorMin: Qt.point(0.5, 1)
                    anchorMax: Qt.point(0.5, 1)
                    anchoredPosition: Qt.point(0, -500 - index * 125)
                    sizeDelta: Qt.point(800, 108)
                    pixelSize: 38
                    color: Theme.neutral
                }
            }
            SceneText {
                id: hintsText
                objectName: "oneDeviceHintsTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -1000)
                sizeDelta: Qt.point(-80, 70)
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 40
                horizontalAlignment: Text.AlignHCenter
            }
            IconButton {
                objectName: "hintsCountMinusButton"
                anchorMin: Qt.point(0.25, 1)
                anchorMax: Qt.point(0.25, 1)
                anchoredPosition: Qt.point(0, -1135)
                sizeDelta: Qt.point(120, 120)
                glyph: "\ue15b"
                color: Theme.neutral
            }
            SceneInput {
                objectName: "inputHintsCount"
                spokenName: hintsText.plainText
                inputText: "3"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -1135)
                sizeDelta: Qt.point(180, 120)
                interactable: false
                font.pixelSize: 64
                field.horizontalAlignment: TextInput.AlignHCenter
            }
            IconButton {
                objectName: "hintsCountPlusButton"
                anchorMin: Qt.point(0.75, 1)
                anchorMax: Qt.point(0.75, 1)
                anchoredPosition: Qt.point(0, -1135)
                sizeDelta: Qt.point(120, 120)
                glyph: "\ue145"
                color: Theme.neutral
            }
            SceneText {
                objectName: "setupWarningTxt"
                active: false
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 250)
                sizeDelta: Qt.point(-80, 90)
                color: Theme.dangerInk
                font.family: Theme.family
                font.pixelSize: 36
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            IconButton {
                objectName: "startGameButton"
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 130)
                sizeDelta: Qt.point(170, 170)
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
            color: Theme.curtain
        }
        Card {
            sizeDelta: Qt.point(900, 860)
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                text: "\uea23"
                color: Theme.accent
                font.family: "Material Icons"
                font.pixelSize: 150
            }
            SceneText {
                objectName: "gameOverText"
                anchorMin: Qt.point(0, 0.56)
                anchorMax: Qt.point(1, 0.78)
                sizeDelta: Qt.point(-80, 0)
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 64
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            // An Internet game's final scores, under who won.
            SceneText {
                objectName: "gameOverScoresText"
                active: false
                anchorMin: Qt.point(0, 0.42)
                anchorMax: Qt.point(1, 0.56)
                sizeDelta: Qt.point(-80, 0)
                color: Theme.inkSoft
                font.family: Theme.family
                font.pixelSize: 40
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.Fit
            }
            IconButton {
                objectName: "restartButton"
                anchorMin: Qt.point(0.14, 0)
                anchorMax: Qt.point(0.14, 0)
                anchoredPosition: Qt.point(0, 130)
                glyph: "\ue042"
            }
            // The one-device game's review of every turn.
            IconButton {
                objectName: "reviewButton"
                active: false
                anchorMin: Qt.point(0.34, 0)
                anchorMax: Qt.point(0.34, 0)
                anchoredPosition: Qt.point(0, 130)
                glyph: "\ue889"
                color: Theme.neutral
            }
            // The same players again: a new one-device game, or an offer
            // to the Internet opponent.
            TextButton {
                objectName: "rematchButton"
                labelName: "rematchButtonTxt"
                active: false
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 280)
                sizeDelta: Qt.point(560, 120)
            }
            TextButton {
                objectName: "gameOverMenuButton"
                labelName: "backToMenuBtnTxt"
                anchorMin: Qt.point(0.7, 0)
                anchorMax: Qt.point(0.7, 0)
                anchoredPosition: Qt.point(0, 130)
                sizeDelta: Qt.point(400, 130)
                color: Theme.neutral
            }
        }
    }

    // The review: the board stays in view above, the turns below it.
    SceneObject {
        objectName: "reviewPanel"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0.5)
        sizeDelta: Qt.point(0, -20)
        pivot: Qt.point(0.5, 0)
        Rectangle {
            anchors.fill: parent
            color: Theme.card
            border.color: Theme.cardLine
            border.width: 3
            radius: 30
        }
        SceneText {
            objectName: "reviewTitleTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -20)
            sizeDelta: Qt.point(-260, 80)
            color: Theme.primary
            font.family: Theme.family
            font.pixelSize: 52
            font.bold: true
        }
        SceneText {
            objectName: "reviewShownTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -100)
            sizeDelta: Qt.point(-260, 60)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 36
        }
        IconButton {
            objectName: "reviewCloseButton"
            anchorMin: Qt.point(1, 1)
            anchorMax: Qt.point(1, 1)
            anchoredPosition: Qt.point(-100, -90)
            sizeDelta: Qt.point(130, 130)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
        SceneScroll {
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -180)
            sizeDelta: Qt.point(-40, -200)
            // As tall as its rows; a row and its gap take 170.
            SceneObject {
                objectName: "reviewList"
                property int rows: 0
                onChildrenChanged: rows = children.length
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, rows > 0 ? rows * 170 + 10 : 0)
            }
        }
    }
}
