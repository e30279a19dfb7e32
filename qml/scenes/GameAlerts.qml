// Alerts, the confirmation dialog, the swap panel and the joker letters.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    // Above the result card (50): a refused save that met the game's end is read over it.
    z: 55

    Card {
        objectName: "LoadingAlert"
        active: false
        sizeDelta: Qt.point(800, 300)
        LoadingDots {
            anchorMin: Qt.point(0.5, 0.5)
            anchorMax: Qt.point(0.5, 0.5)
            anchoredPosition: Qt.point(0, 60)
            Rectangle { anchors.fill: parent; z: -1; radius: 30; color: Theme.primary }
        }
        SceneText {
            objectName: "loadingAlertTxt"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0.5)
            sizeDelta: Qt.point(-60, 0)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 44
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Card {
        objectName: "ErrorAlert"
        active: false
        SceneText {
            objectName: "errorAlertTxt"
            anchorMin: Qt.point(0, 0.35)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-100, -60)
            color: Theme.danger
            font.family: Theme.family
            font.pixelSize: 48
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        IconButton {
            objectName: "errorAlertCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 110)
            glyph: "\ue5cd"
        }
    }

    Card {
        objectName: "NoWordAlert"
        active: false
        sizeDelta: Qt.point(900, 700)
        SceneText {
            objectName: "noWordAlertTxt"
            anchorMin: Qt.point(0, 0.4)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-100, -60)
            color: Theme.danger
            font.family: Theme.family
            font.pixelSize: 42
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        TextButton {
            objectName: "proposeButton"
            labelName: "proposeBtnTxt"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(-120, 110)
            sizeDelta: Qt.point(520, 130)
        }
        IconButton {
            objectName: "noWordAlertCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(260, 110)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }

    Card {
        objectName: "confirmationDialog"
        active: false
        sizeDelta: Qt.point(900, 600)
        SceneText {
            objectName: "confirmationDialogTxt"
            anchorMin: Qt.point(0, 0.35)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-100, -60)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 44
            horizontalAlignment: Text.AlignHCenter
        }
        TextButton {
            objectName: "confirmBtnNo"
            labelName: "confirmBtnNoTxt"
            anchorMin: Qt.point(0.27, 0)
            anchorMax: Qt.point(0.27, 0)
            anchoredPosition: Qt.point(0, 110)
            sizeDelta: Qt.point(360, 130)
            color: Theme.neutral
        }
        TextButton {
            objectName: "confirmBtnYes"
            labelName: "confirmBtnYesTxt"
            anchorMin: Qt.point(0.73, 0)
            anchorMax: Qt.point(0.73, 0)
            anchoredPosition: Qt.point(0, 110)
            sizeDelta: Qt.point(360, 130)
        }
    }

    // Swap mode: tap rack tiles to mark them, then confirm.
    SceneObject {
        objectName: "SwapBlock"
        active: false
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -40)
        sizeDelta: Qt.point(-80, 420)
        Rectangle {
            anchors.fill: parent
            radius: 36
            // Opaque: the board's labels must not show through the text.
            color: Theme.card
            border.color: Theme.primary
            border.width: 4
        }
        SceneText {
            objectName: "swapBlockText"
            anchorMin: Qt.point(0, 0.6)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-80, -30)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 46
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        SceneText {
            objectName: "swapBlockTipText"
            anchorMin: Qt.point(0, 0.35)
            anchorMax: Qt.point(1, 0.6)
            sizeDelta: Qt.point(-80, 0)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 34
            horizontalAlignment: Text.AlignHCenter
        }
        IconButton {
            objectName: "swapCancelButton"
            anchorMin: Qt.point(0.3, 0)
            anchorMax: Qt.point(0.3, 0)
            anchoredPosition: Qt.point(0, 100)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
        IconButton {
            objectName: "swapConfirmButton"
            anchorMin: Qt.point(0.7, 0)
            anchorMax: Qt.point(0.7, 0)
            anchoredPosition: Qt.point(0, 100)
            glyph: "\ue876"
        }
    }

    Card {
        objectName: "SelectJokerLetter"
        active: false
        sizeDelta: Qt.point(860, 1140)
        SceneText {
            objectName: "jokerTitleTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -20)
            sizeDelta: Qt.point(-80, 100)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 44
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        SceneObject {
            objectName: "SelectJokerLetterContainer"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            anchoredPosition: Qt.point(0, -20)
            sizeDelta: Qt.point(-40, -240)
        }
        IconButton {
            objectName: "jokerCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 70)
            sizeDelta: Qt.point(110, 110)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }
}
