// The game screen: the board at the top, the score line, the rack and the
// buttons below it; side panels, alerts and the swap and joker panels on top.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "Canvas"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    Rectangle {
        anchors.fill: parent
        color: Theme.table
    }

    // The board in world units under the camera.
    SceneWorld {
        SceneObject {
            objectName: "board"
            ui: false
            width: 1500
            height: 1500
            Rectangle {
                anchors.fill: parent
                anchors.margins: -8
                color: Theme.boardFrame
                radius: 8
            }
            BoardGround {
                anchors.fill: parent
            }
        }
        SceneObject {
            objectName: "newScoreBlock"
            ui: false
            active: false
            width: 90
            height: 70
            localPosition: Qt.vector3d(0, 0, -0.4)
            Rectangle {
                anchors.fill: parent
                radius: 35
                color: Theme.primary
                border.color: Theme.inkOnFill
                border.width: 4
            }
            SceneText {
                objectName: "newScoreBlockTxt"
                followsSystemFont: false  // a badge on the board, which zooms
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 40
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
            }
        }
    }

    SceneObject {
        objectName: "GameUI"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)

        // Everything below the board.
        SceneObject {
            id: buttonsPanel
            objectName: "ButtonsPanel"
            // A drop over the panels below the board never lands on the board under them.
            tag: "UIPanel"
            raycastTarget: true
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0.4375)
            sizeDelta: Qt.point(0, 0)
            Rectangle {
                anchors.fill: parent
                color: Theme.ground
            }

            // The score line under the board.
            SceneObject {
                objectName: "singlePlayerScorePanel"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -14)
                sizeDelta: Qt.point(-40, 90)
                Repeater {
                    model: 4
                    // The controller shows the seats in play and spreads them.
                    SceneObject {
                        required property int index
                        objectName: "localSeat_p" + (index + 1)
                        // The core names the seat: its player, score and turn.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: accessibleName
                        anchorMin: Qt.point(index / 4, 0)
                        anchorMax: Qt.point((index + 1) / 4, 1)
                        sizeDelta: Qt.point(-12, 0)
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: Theme.card
                        }
                        TurnMark {}
                        SceneText {
                            objectName: "localPlayer" + (index + 1) + "Label"
                            Accessible.ignored: true  // the seat says it
                            anchorMin: Qt.point(0, 0)
                            anchorMax: Qt.point(0.45, 1)
                            sizeDelta: Qt.point(0, 0)
                            color: Theme.inkSoft
                            font.family: Theme.family
                            font.pixelSize: 34
                            font.bold: true
                            horizontalAlignment: Text.AlignRight
                            wrapMode: Text.NoWrap
                        }
                        SceneText {
                            objectName: "scoreTxt_p" + (index + 1)
                            Accessible.ignored: true  // the seat says it
                            anchorMin: Qt.point(0.5, 0)
                            anchorMax: Qt.point(1, 1)
                            sizeDelta: Qt.point(0, 0)
                            color: Theme.ink
                            font.family: Theme.family
                            font.pixelSize: 40
                            font.bold: true
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
            SceneObject {
                objectName: "multiPlayerScorePanel"
                active: false
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -14)
                sizeDelta: Qt.point(-40, 90)
                Repeater {
                    model: 2
                    SceneObject {
                        required property int index
                        objectName: "multiSeat_p" + (index + 1)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: accessibleName
                        anchorMin: Qt.point(index / 2, 0)
                        anchorMax: Qt.point((index + 1) / 2, 1)
                        sizeDelta: Qt.point(-12, 0)
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: Theme.card
                        }
                        TurnMark {}
                        SceneText {
                            objectName: "playerName_p" + (index + 1)
                            Accessible.ignored: true  // the seat says it
                            anchorMin: Qt.point(0, 0)
                            anchorMax: Qt.point(0.7, 1)
                            anchoredPosition: Qt.point(15, 0)
                            sizeDelta: Qt.point(-50, 0)
                            color: Theme.inkSoft
                            font.family: Theme.family
                            font.pixelSize: 32
                            font.bold: true
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                        SceneText {
                            objectName: "multi_scoreTxt_p" + (index + 1)
                            Accessible.ignored: true  // the seat says it
                            anchorMin: Qt.point(0.7, 0)
                            anchorMax: Qt.point(1, 1)
                            sizeDelta: Qt.point(0, 0)
                            color: Theme.ink
                            font.family: Theme.family
                            font.pixelSize: 40
                            font.bold: true
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
            SceneText {
                id: lettersLeft
                objectName: "letterLeftTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0.45, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point(40, -112)
                sizeDelta: Qt.point(0, 50)
                color: Theme.inkSoft
                font.family: Theme.family
                font.pixelSize: 32
                wrapMode: Text.NoWrap
            }
            // A tap on the letters left opens the tiles still unseen: a chip
            // around the counter with an eye at its end; the tap area reaches
            // below it, to a finger's size.
            SceneButton {
                objectName: "lettersLeftButton"
                // "95 in the bag, show the unseen tiles".
                spokenName: lettersLeft.plainText + ", " + (SceneTexts.texts["access_unseen"] || "")
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point(20, -106)
                sizeDelta: Qt.point(lettersLeft.label.implicitWidth + 96, 100)
                color: Theme.none
                Rectangle {
                    id: lettersLeftChip
                    // Centred on the counter's line.
                    y: 0
                    width: parent.width
                    height: 64
                    radius: height / 2
                    color: Theme.none
                    border.color: Theme.chipLine
                    border.width: 2
                }
                Text {
                    anchors.right: lettersLeftChip.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: lettersLeftChip.verticalCenter
                    text: "\ue8f4"
                    color: Theme.inkSoft
                    font.family: "Material Icons"
                    font.pixelSize: 40
                }
            }
            // Internet games: the game menu (history, dictionary, skip, give up);
            // the left button goes home instead.
            IconButton {
                id: internetMenuButton
                objectName: "internetMenuButton"
                active: false
                anchorMin: Qt.point(1, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-120, -137)
                sizeDelta: Qt.point(84, 84)
                glyph: "\ue5d2"
                glyphSize: 52
                color: Theme.neutral
                // The chat's unread messages, reached through this menu.
                ChatBadge {
                    objectName: "chatBottomCounter"
                    textName: "chatBottomCounterText"
                    anchoredPosition: Qt.point(-4, -4)
                    sizeDelta: Qt.point(50, 50)
                }
            }
            // The game's rule variant, named: a label, not a button.
            SceneObject {
                objectName: "gameTypeFewWords"
                active: false
                anchorMin: Qt.point(0.45, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(1, 1)
                // Left of the Internet game's menu button when that shows.
                anchoredPosition: Qt.point(internetMenuButton.visible ? -224 : -30, -112)
                sizeDelta: Qt.point(internetMenuButton.visible ? -264 : 0, 50)
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    text: "\ue5c3"
                    color: Theme.inkSoft
                    font.family: "Material Icons"
                    font.pixelSize: 36
                }
                SceneText {
                    objectName: "gameTypeFewWordsTxt"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    anchoredPosition: Qt.point(-25, 0)
                    sizeDelta: Qt.point(-50, 0)
                    color: Theme.inkSoft
                    font.family: Theme.family
                    font.pixelSize: 30
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    label.minimumPixelSize: 20
                }
            }
            // The game's rule variant, named: a label, not a button.
            SceneObject {
                objectName: "gameTypeOneLine"
                active: false
                anchorMin: Qt.point(0.45, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(1, 1)
                // Left of the Internet game's menu button when that shows.
                anchoredPosition: Qt.point(internetMenuButton.visible ? -224 : -30, -112)
                sizeDelta: Qt.point(internetMenuButton.visible ? -264 : 0, 50)
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    text: "\ue260"
                    color: Theme.inkSoft
                    font.family: "Material Icons"
                    font.pixelSize: 36
                }
                SceneText {
                    objectName: "gameTypeOneLineTxt"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    anchoredPosition: Qt.point(-25, 0)
                    sizeDelta: Qt.point(-50, 0)
                    color: Theme.inkSoft
                    font.family: Theme.family
                    font.pixelSize: 30
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    label.minimumPixelSize: 20
                }
            }

            // The buttons at the bottom.
            SceneObject {
                objectName: "leftButtonsPanel"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(0, 0)
                pivot: Qt.point(0, 0)
                anchoredPosition: Qt.point(30, 30)
                sizeDelta: Qt.point(170, 170)
                IconButton {
                    objectName: "leftMenuButton"
                    anchorMin: Qt.point(0.5, 0.5)
                    anchorMax: Qt.point(0.5, 0.5)
                    glyph: "\ue5d2"
                    color: Theme.neutral
                }
                IconButton {
                    objectName: "leftHomeButton"
                    active: false
                    anchorMin: Qt.point(0.5, 0.5)
                    anchorMax: Qt.point(0.5, 0.5)
                    glyph: "\ue5c4"
                    color: Theme.neutral
                }
            }
            SceneObject {
                objectName: "rightButtonsPanel"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(1, 0)
                anchoredPosition: Qt.point(-30, 30)
                sizeDelta: Qt.point(-230, 170)
                IconButton {
                    objectName: "swapButton"
                    anchorMin: Qt.point(0.12, 0.5)
                    anchorMax: Qt.point(0.12, 0.5)
                    glyph: "\ue8d4"
                    color: Theme.neutral
                }
                IconButton {
                    objectName: "shuffleButton"
                    anchorMin: Qt.point(0.37, 0.5)
                    anchorMax: Qt.point(0.37, 0.5)
                    glyph: "\ue043"
                    color: Theme.neutral
                }
                IconButton {
                    objectName: "recallButton"
                    anchorMin: Qt.point(0.62, 0.5)
                    anchorMax: Qt.point(0.62, 0.5)
                    glyph: "\ue166"
                    color: Theme.neutral
                }
                IconButton {
                    objectName: "applyButton"
                    anchorMin: Qt.point(0.88, 0.5)
                    anchorMax: Qt.point(0.88, 0.5)
                    sizeDelta: Qt.point(170, 170)
                    glyph: "\ue876"
                }
            }
        }

        // The racks, one per player; the controller fills their slots.
        Repeater {
            model: 4
            SceneObject {
                required property int index
                objectName: "UILettersPanel_p" + (index + 1)
                tag: "UIPanel"
                active: index === 0
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0.4375)
                sizeDelta: Qt.point(0, -40)
                anchoredPosition: Qt.point(0, 40)
            }
        }

        // A hint: the best move laid on the board (one-device games); the
        // badge counts the hints left.
        IconButton {
            objectName: "hintButton"
            active: false
            anchorMin: Qt.point(0.91, 0.4)
            anchorMax: Qt.point(0.91, 0.4)
            sizeDelta: Qt.point(130, 130)
            glyph: "\ue90f"
            glyphSize: 70
            color: Theme.hintButton
            SceneText {
                objectName: "hintButtonTxt"
                anchorMin: Qt.point(1, 1)
                anchorMax: Qt.point(1, 1)
                anchoredPosition: Qt.point(-12, -12)
                sizeDelta: Qt.point(56, 56)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 34
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.neutral; z: -1 }
            }
        }

        // The computer is thinking: a hint or the computer's move waits for
        // its search. Above the rack, beside the hint button.
        SceneObject {
            objectName: "computerThinking"
            active: false
            anchorMin: Qt.point(0.5, 0.4)
            anchorMax: Qt.point(0.5, 0.4)
            anchoredPosition: Qt.point(-50, 0)
            sizeDelta: Qt.point(820, 110)
            z: 12
            Rectangle { anchors.fill: parent; z: -1; radius: 55; color: Theme.primary }
            LoadingDots {
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(0, 0.5)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(24, 0)
            }
            SceneText {
                objectName: "computerThinkingTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(260, 0)
                sizeDelta: Qt.point(-290, 0)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 40
                font.bold: true
                verticalAlignment: Text.AlignVCenter
            }
        }

        // While the other player moves (Internet games): in place of the
        // buttons, under the rack, which stays in view.
        SceneObject {
            objectName: "notYourTurnPanel"
            active: false
            raycastTarget: true
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 20)
            sizeDelta: Qt.point(-40, 300)
            z: 10
            Rectangle {
                anchors.fill: parent
                radius: 36
                color: Theme.waitPanel
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                text: "\ue88b"
                color: Theme.waitIcon
                font.family: "Material Icons"
                font.pixelSize: 90
            }
            SceneText {
                objectName: "notYourTurnText"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                anchoredPosition: Qt.point(50, 0)
                sizeDelta: Qt.point(-220, -40)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 38
                horizontalAlignment: Text.AlignHCenter
            }
        }

        // "PLAYER 2 TURN": rests off the right edge, slides to the centre and back.
        SceneObject {
            objectName: "newPlayerTitle"
            anchorMin: Qt.point(0.5, 0.6)
            anchorMax: Qt.point(0.5, 0.6)
            anchoredPosition: Qt.point(1300, 0)
            sizeDelta: Qt.point(1000, 200)
            z: 20
            Rectangle {
                anchors.fill: parent
                radius: 40
                color: Theme.turnBanner
            }
            SceneText {
                objectName: "newPlayerTitleTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-40, 0)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 72
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
            }
        }
    }

    // Dims the board while a panel is open.
    SceneObject {
        objectName: "curtain"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        z: 25
        Rectangle {
            anchors.fill: parent
            color: Theme.curtain
        }
    }

    OpponentMoveNotice {}
    GamePanels {}
    UnseenTilesPanel {}
    GameAlerts {}
    GameSetup {}
    HandOffCover {}

    SceneObject {
        objectName: "loading"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        z: 90
        Rectangle {
            anchors.fill: parent
            color: Theme.loadingCurtain
        }
        LoadingDots {
            anchorMin: Qt.point(0.5, 0.5)
            anchorMax: Qt.point(0.5, 0.5)
            anchoredPosition: Qt.point(0, 60)
        }
        SceneText {
            objectName: "loadingText"
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(1, 0.5)
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(0, 100)
            color: Theme.inkOnFill
            font.family: Theme.family
            font.pixelSize: 48
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
