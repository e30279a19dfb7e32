// The game menu (from below) and the panels that slide in from the left.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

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
                color: "#546E7A"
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
                color: Palette.danger
            }
        }
        IconButton {
            objectName: "menuCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: "#546E7A"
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
                color: Palette.card
                border.color: "#E0DDD2"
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
                            color: index === 0 ? "#E8F5E9" : "#E3F2FD"
                        }
                        // Shows through while the seat is nobody's.
                        Text {
                            anchors.centerIn: parent
                            text: "\ue7fd"
                            color: "#B0BEC5"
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
                                color: Palette.accent
                            }
                            SceneText {
                                objectName: "level"
                                anchorMin: Qt.point(0, 0)
                                anchorMax: Qt.point(1, 1)
                                sizeDelta: Qt.point(0, 0)
                                color: Palette.ink
                                font.family: Palette.family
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
                        color: Palette.ink
                        font.family: Palette.family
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
            color: "#546E7A"
        }
    }

    SidePanel {
        objectName: "chatPanel"
        SceneScroll {
            objectName: "chatPanelScroll"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-60, -400)
        }
        SceneText {
            objectName: "chatMessagePlaceholderTxt"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 60)
            sizeDelta: Qt.point(-120, 100)
            color: Palette.inkSoft
            font.family: Palette.family
            font.pixelSize: 38
        }
    }

    SidePanel {
        objectName: "meaningsPanel"
        SceneScroll {
            objectName: "meaningsPanelScroll"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-60, -200)
        }
    }

    SidePanel {
        objectName: "vocabularyPanel"
        SceneText {
            objectName: "vocabularyCheckTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -120)
            sizeDelta: Qt.point(-120, 100)
            color: Palette.ink
            font.family: Palette.family
            font.pixelSize: 44
            font.bold: true
        }
        InputField {
            objectName: "proposalInput"
            hintName: "proposalInputHint"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -240)
            sizeDelta: Qt.point(-120, 120)
            font.pixelSize: 44
        }
        TextButton {
            objectName: "vocabularyCheckBtn"
            labelName: "vocabularyCheckBtnTxt"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -460)
        }
        SceneObject {
            objectName: "noInternetContainer"
            active: false
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(1, 0.5)
            sizeDelta: Qt.point(-120, 300)
            SceneText {
                objectName: "vocabularyProposalNoInternetTxt"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Palette.danger
                font.family: Palette.family
                font.pixelSize: 40
                horizontalAlignment: Text.AlignHCenter
            }
        }
        SceneObject {
            objectName: "isInternetContainer"
            active: false
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(1, 0.5)
            sizeDelta: Qt.point(-120, 420)
            SceneText {
                objectName: "vocabularyProposalDescrTxt"
                anchorMin: Qt.point(0, 0.4)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Palette.ink
                font.family: Palette.family
                font.pixelSize: 36
            }
            TextButton {
                objectName: "vocabularyProposalSendBtn"
                labelName: "vocabularyProposalSendBtnTxt"
                anchorMin: Qt.point(0.5, 0)
                anchorMax: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 80)
            }
        }
        IconButton {
            objectName: "vocabularyCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: "#546E7A"
        }
    }
}
