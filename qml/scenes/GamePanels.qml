// The game menu (from below) and the panels that slide in from the left.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 30

    SidePanel {
        objectName: "menuPanel"
        anchoredPosition: Qt.point(0, -1920)
        TextButton {
            objectName: "menuMainMenuBtn"
            labelName: "menuMainMenuBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -260)
            sizeDelta: Qt.point(760, 140)
        }
        TextButton {
            objectName: "historyButton"
            labelName: "menuHistoryBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -430)
            sizeDelta: Qt.point(760, 140)
        }
        TextButton {
            objectName: "menuVocabularyBtn"
            labelName: "menuVocabularyBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -600)
            sizeDelta: Qt.point(760, 140)
        }
        TextButton {
            objectName: "chatButton"
            labelName: "menuChatBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -770)
            sizeDelta: Qt.point(760, 140)
            ChatBadge {
                objectName: "chatMenuCounter"
                textName: "chatMenuCounterText"
            }
        }
        TextButton {
            objectName: "meaningsButton"
            labelName: "menuMeaningsBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -940)
            sizeDelta: Qt.point(760, 140)
        }
        SceneObject {
            objectName: "skipTurnButton"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -1110)
            sizeDelta: Qt.point(760, 140)
            TextButton {
                objectName: "menuSkipBtn"
                labelName: "menuSkipBtnTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Theme.neutral
            }
        }
        SceneObject {
            objectName: "giveUpButton"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -1280)
            sizeDelta: Qt.point(760, 140)
            TextButton {
                objectName: "menuGiveUpBtn"
                labelName: "menuGiveUpBtnTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Theme.danger
            }
        }
        IconButton {
            objectName: "menuCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }

    // The game's history: who plays whom above, the turns below (player 1's
    // on the left, player 2's on the right, as in the rows).
    SidePanel {
        objectName: "detailsPanel"
        SceneObject {
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(-60, 250)
            Rectangle {
                anchors.fill: parent
                radius: 36
                color: Theme.card
                border.color: Theme.divider
                border.width: 2
            }
            Repeater {
                model: 2
                SceneObject {
                    required property int index
                    anchorMin: Qt.point(index === 0 ? 0 : 0.5, 0)
                    anchorMax: Qt.point(index === 0 ? 0.5 : 1, 1)
                    sizeDelta: Qt.point(0, 0)
                    SceneObject {
                        objectName: "timeLinePlayer" + (index + 1) + "Avatar"
                        anchorMin: Qt.point(index === 0 ? 0 : 1, 0.5)
                        anchorMax: Qt.point(index === 0 ? 0 : 1, 0.5)
                        pivot: Qt.point(index === 0 ? 0 : 1, 0.5)
                        anchoredPosition: Qt.point(index === 0 ? 30 : -30, 0)
                        sizeDelta: Qt.point(170, 170)
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: index === 0 ? Theme.playerOne : Theme.playerTwo
                        }
                        // Shows through while the seat is nobody's.
                        Text {
                            anchors.centerIn: parent
                            text: "\ue7fd"
                            color: Theme.chipGlyph
                            font.family: "Material Icons"
                            font.pixelSize: 110
                        }
                        SceneImage {
                            objectName: "avatarPicture"
                            anchorMin: Qt.point(0, 0)
                            anchorMax: Qt.point(1, 1)
                            sizeDelta: Qt.point(-24, -24)
                            fillWithColor: false
                        }
                        SceneObject {
                            objectName: "levelContainer"
                            active: false
                            anchorMin: Qt.point(1, 0)
                            anchorMax: Qt.point(1, 0)
                            sizeDelta: Qt.point(60, 60)
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: Theme.accent
                            }
                            SceneText {
                                objectName: "level"
                                anchorMin: Qt.point(0, 0)
                                anchorMax: Qt.point(1, 1)
                                sizeDelta: Qt.point(0, 0)
                                color: Theme.inkOnAccent
                                font.family: Theme.family
                                font.pixelSize: 30
                                font.bold: true
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                    SceneText {
                        objectName: "timeLinePlayer" + (index + 1) + "Nick"
                        anchorMin: Qt.point(0, 0)
                        anchorMax: Qt.point(1, 1)
                        anchoredPosition: Qt.point(index === 0 ? 105 : -105, 0)
                        sizeDelta: Qt.point(-220, 0)
                        color: Theme.ink
                        font.family: Theme.family
                        font.pixelSize: 40
                        font.bold: true
                        horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                    }
                }
            }
        }
        SceneScroll {
            objectName: "detailsPanelScroll"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -340)
            sizeDelta: Qt.point(-60, -640)
            // As tall as its rows (the scroll's content takes its height from
            // here), the first at the top; a row and its gap take 160.
            SceneObject {
                objectName: "timeLineContainer"
                property int rows: 0
                onChildrenChanged: rows = children.length
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, rows > 0 ? rows * 160 + 10 : 0)
            }
        }
        IconButton {
            objectName: "detailsCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }

    // The chat: the messages above (the newest at the bottom), a status line
    // for what went wrong, the message field and its send button.
    SidePanel {
        objectName: "chatPanel"
        SceneScroll {
            objectName: "chatPanelScroll"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(-60, -620)
            // The bubbles one under the other; as tall as they are.
            SceneObject {
                id: chatContent
                objectName: "chatContentContainer"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, 0)
                function relayout() {
                    let y = 0
                    for (let k = 0; k < children.length; ++k) {
                        const bubble = children[k]
                        if (bubble.objectName !== "chatMessage" || !bubble.active)
                            continue
                        bubble.anchoredPosition = Qt.point(0, -y)
                        y += bubble.bubbleHeight
                    }
                    sizeDelta = Qt.point(0, y)
                }
                onChildrenChanged: relayout()
            }
        }
        SceneText {
            objectName: "chatStatusText"
            active: false
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 440)
            sizeDelta: Qt.point(-80, 110)
            color: Theme.dangerInk
            font.family: Theme.family
            font.pixelSize: 32
            horizontalAlignment: Text.AlignHCenter
        }
        InputField {
            objectName: "messageInput"
            hintName: "chatMessagePlaceholderTxt"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0, 0)
            anchoredPosition: Qt.point(30, 290)
            sizeDelta: Qt.point(-230, 130)
            maximumLength: 500
            font.pixelSize: 40
        }
        IconButton {
            objectName: "chatSendButton"
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-30, 280)
            glyph: "\ue163"
            glyphSize: 70
        }
        IconButton {
            objectName: "chatCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }

    // The meanings of the words on the board, from the server.
    SidePanel {
        objectName: "meaningsPanel"
        SceneScroll {
            objectName: "meaningsPanelScroll"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -20)
            sizeDelta: Qt.point(-100, -300)
            SceneText {
                id: meaningsContent
                objectName: "meaningsContent"
                active: false
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, label.contentHeight)
                // The tags are written for a base size about a third of ours.
                markupSizeScale: 3
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 36
                verticalAlignment: Text.AlignTop
            }
        }
        SceneText {
            objectName: "meaningsLoadingText"
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(1, 0.5)
            sizeDelta: Qt.point(-120, 200)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 44
            horizontalAlignment: Text.AlignHCenter
        }
        SceneText {
            objectName: "meaningsNoWordsText"
            active: false
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(1, 0.5)
            sizeDelta: Qt.point(-120, 300)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 44
            horizontalAlignment: Text.AlignHCenter
        }
        IconButton {
            objectName: "meaningsCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }

    // The dictionary: one word looked up above, a proposal to the word list below.
    SidePanel {
        objectName: "vocabularyPanel"
        SceneText {
            objectName: "vocabularyCheckTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(-120, 90)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 44
            font.bold: true
        }
        SceneText {
            objectName: "dictionaryStats"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -150)
            sizeDelta: Qt.point(-120, 60)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 30
        }
        InputField {
            objectName: "textInput"
            hintName: "textInputHint"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0, 1)
            anchoredPosition: Qt.point(60, -230)
            sizeDelta: Qt.point(-470, 130)
            maximumLength: 40
            font.pixelSize: 44
        }
        TextButton {
            objectName: "vocabularyCheckBtn"
            labelName: "vocabularyCheckBtnTxt"
            anchorMin: Qt.point(1, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(1, 1)
            anchoredPosition: Qt.point(-60, -230)
            sizeDelta: Qt.point(330, 130)
            pixelSize: 38
        }
        SceneText {
            objectName: "textResult"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -390)
            sizeDelta: Qt.point(-120, 420)
            markupSizeScale: 3
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 36
            verticalAlignment: Text.AlignTop
            elide: Text.ElideRight
        }
        SceneObject {
            objectName: "noInternetContainer"
            active: false
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -850)
            sizeDelta: Qt.point(-120, 300)
            SceneText {
                objectName: "vocabularyProposalNoInternetTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Theme.dangerInk
                font.family: Theme.family
                font.pixelSize: 40
                horizontalAlignment: Text.AlignHCenter
            }
        }
        SceneObject {
            objectName: "isInternetContainer"
            active: false
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -850)
            sizeDelta: Qt.point(-120, 560)
            SceneText {
                objectName: "vocabularyProposalDescrTxt"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, 130)
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 34
                verticalAlignment: Text.AlignTop
            }
            InputField {
                objectName: "proposalInput"
                hintName: "proposalInputHint"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -150)
                sizeDelta: Qt.point(0, 130)
                maximumLength: 500
                font.pixelSize: 40
            }
            TextButton {
                objectName: "vocabularyProposalSendBtn"
                labelName: "vocabularyProposalSendBtnTxt"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -310)
            }
            SceneText {
                objectName: "proposalSendResult"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -460)
                sizeDelta: Qt.point(0, 100)
                color: Theme.primaryInkStrong
                font.family: Theme.family
                font.pixelSize: 34
                horizontalAlignment: Text.AlignHCenter
            }
        }
        IconButton {
            objectName: "vocabularyCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }
}
