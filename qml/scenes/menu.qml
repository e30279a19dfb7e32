// The main menu: the player, the language flags, the sessions and the way to a new game.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "Canvas"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    Rectangle {
        anchors.fill: parent
        color: Theme.ground
    }

    SceneObject {
        objectName: "safeArea"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)

        // The player panel.
        SceneObject {
            objectName: "playerPanel"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -30)
            sizeDelta: Qt.point(-60, 260)
            Rectangle {
                anchors.fill: parent
                radius: 36
                color: Theme.card
                border.color: Theme.divider
                border.width: 2
            }
            SceneObject {
                objectName: "mainAvatar"
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(0, 0.5)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(30, 0)
                sizeDelta: Qt.point(200, 200)
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.playerOne
                }
                SceneImage {
                    objectName: "avatarPicture"
                    image: "avatars/avatar_06"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(-30, -30)
                    fillWithColor: false
                }
                SceneObject {
                    objectName: "levelContainer"
                    anchorMin: Qt.point(1, 0)
                    anchorMax: Qt.point(1, 0)
                    anchoredPosition: Qt.point(-20, 20)
                    sizeDelta: Qt.point(76, 76)
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.accent
                        border.color: Theme.avatarRing
                        border.width: 4
                    }
                    SceneText {
                        objectName: "level"
                        anchorMin: Qt.point(0, 0)
                        anchorMax: Qt.point(1, 1)
                        sizeDelta: Qt.point(0, 0)
                        color: Theme.inkOnAccent
                        font.family: Theme.family
                        font.pixelSize: 38
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
            // A tap on the player's avatar opens the avatar grid.
            SceneButton {
                objectName: "avatarsButton"
                color: Theme.none
                accessibleKey: "access_avatars"
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(0, 0.5)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(30, 0)
                sizeDelta: Qt.point(200, 200)
                Rectangle {
                    x: 0; y: 0; width: 64; height: 64
                    radius: 32
                    color: Theme.primary
                    border.color: Theme.inkOnFill
                    border.width: 4
                    Text { anchors.centerIn: parent; text: "\ue3c9"; color: Theme.inkOnFill; font.family: "Material Icons"; font.pixelSize: 38 }
                }
            }
            SceneText {
                objectName: "playerName"
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(260, 45)
                sizeDelta: Qt.point(-300, 90)
                color: Theme.ink
                font.family: Theme.family
                font.pixelSize: 56
                font.bold: true
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }
            SceneText {
                objectName: "testMode"
                active: false
                text: "TEST"
                anchorMin: Qt.point(1, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(1, 1)
                anchoredPosition: Qt.point(-30, -16)
                sizeDelta: Qt.point(120, 50)
                color: Theme.danger
                font.pixelSize: 34
                font.bold: true
                horizontalAlignment: Text.AlignRight
            }
            // The flag of the language in force, then the others leftwards.
            SceneButton {
                objectName: "ActiveLanguageButton"
                accessibleKey: "access_language_" + activeFlag.image.replace(/^flags\//, "").replace(/_flag$/, "")
                anchorMin: Qt.point(1, 0.5)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-30, -55)
                sizeDelta: Qt.point(120, 80)
                color: Theme.none
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -6
                    radius: 10
                    color: Theme.none
                    border.color: Theme.primary
                    border.width: 5
                }
                // The picture shows the flag only: the press belongs to the button.
                SceneImage {
                    id: activeFlag
                    objectName: "flag"
                    raycastTarget: false
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(0, 0)
                    fillWithColor: false
                }
                SceneObject {
                    objectName: "counterObj"
                    active: false
                    anchorMin: Qt.point(1, 1)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(50, 50)
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.danger
                    }
                    SceneText {
                        objectName: "counterText"
                        anchorMin: Qt.point(0, 0)
                        anchorMax: Qt.point(1, 1)
                        sizeDelta: Qt.point(0, 0)
                        color: Theme.inkOnFill
                        font.pixelSize: 30
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
            SceneObject {
                objectName: "LanguageButtonsContainer"
                anchorMin: Qt.point(1, 0.5)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-190, -55)
                sizeDelta: Qt.point(400, 80)
            }
        }

        // A new game.
        SceneButton {
            objectName: "startNewGameButton"
            spokenName: startNewGameText.plainText
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -330)
            sizeDelta: Qt.point(-60, 170)
            color: Theme.primary
            background.radius: 36
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 50
                text: "\ue145"
                color: Theme.inkOnFill
                font.family: "Material Icons"
                font.pixelSize: 90
            }
            SceneText {
                id: startNewGameText
                objectName: "startNewGameText"
                Accessible.ignored: true  // the button says it
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                color: Theme.inkOnFill
                font.family: Theme.family
                font.pixelSize: 58
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
        }

        // Running sessions and the local game.
        SceneObject {
            objectName: "gamesPanel"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            anchoredPosition: Qt.point(0, -140)
            sizeDelta: Qt.point(-60, -800)
            Rectangle {
                anchors.fill: parent
                radius: 36
                color: Theme.card
                border.color: Theme.divider
                border.width: 2
            }
            SceneObject {
                objectName: "sessionsContainer"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -20)
                sizeDelta: Qt.point(-60, 120)
                SceneText {
                    objectName: "sessionText"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(0, 0)
                    color: Theme.inkSoft
                    font.family: Theme.family
                    font.pixelSize: 34
                }
            }
            SceneObject {
                objectName: "GamesList"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-40, -40)
            }
            SceneObject {
                objectName: "noGamesInListContainer"
                active: false
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(1, 0.5)
                sizeDelta: Qt.point(-120, 300)
                SceneText {
                    objectName: "noGamesInListText"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(0, 0)
                    color: Theme.inkSoft
                    font.family: Theme.family
                    font.pixelSize: 44
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            SceneObject {
                objectName: "noInternetInListContainer"
                active: false
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 30)
                sizeDelta: Qt.point(-60, 330)
                Rectangle {
                    anchors.fill: parent
                    radius: 28
                    color: Theme.toast
                }
                SceneText {
                    objectName: "noInternetInListText"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(-60, -40)
                    color: Theme.inkOnFill
                    font.family: Theme.family
                    font.pixelSize: 34
                }
            }
        }

        // The bottom bar.
        SceneObject {
            objectName: "bottomBar"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 40)
            sizeDelta: Qt.point(-60, 170)
            IconButton {
                objectName: "statsButton"
                anchorMin: Qt.point(0.1, 0.5)
                anchorMax: Qt.point(0.1, 0.5)
                glyph: "\ue26b"
            }
            IconButton {
                objectName: "historyButton"
                anchorMin: Qt.point(0.3, 0.5)
                anchorMax: Qt.point(0.3, 0.5)
                glyph: "\ue889"
            }
            IconButton {
                objectName: "ratingsButton"
                anchorMin: Qt.point(0.5, 0.5)
                anchorMax: Qt.point(0.5, 0.5)
                glyph: "\uea23"
            }
            IconButton {
                objectName: "settingsButton"
                anchorMin: Qt.point(0.7, 0.5)
                anchorMax: Qt.point(0.7, 0.5)
                glyph: "\ue8b8"
            }
            IconButton {
                objectName: "helpButton"
                anchorMin: Qt.point(0.9, 0.5)
                anchorMax: Qt.point(0.9, 0.5)
                glyph: "\ue8fd"
            }
        }
    }

    MenuDialogs {}
    StatsDialogs {}
    ProfileDialogs {}
    RematchDialogs {}
    MenuNotice {}

    // Over everything while the menu waits for its data.
    SceneObject {
        objectName: "LoadingScreen"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        z: 50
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
