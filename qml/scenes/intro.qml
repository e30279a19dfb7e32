// The launch screen: the game's mark and a loading line, while the
// connection gives its first verdict.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "Canvas"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.introTop }
            GradientStop { position: 1.0; color: Theme.introBottom }
        }
    }
    SceneImage {
        objectName: "logo"
        image: "ui/app_icon_512"
        anchorMin: Qt.point(0.5, 0.5)
        anchorMax: Qt.point(0.5, 0.5)
        anchoredPosition: Qt.point(0, 260)
        sizeDelta: Qt.point(420, 420)
        fillWithColor: false
    }
    SceneText {
        objectName: "gameTitle"
        text: "VERDANO"
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(0, -40)
        sizeDelta: Qt.point(0, 160)
        color: Theme.inkOnFill
        font.family: Theme.family
        font.pixelSize: 120
        font.bold: true
        font.letterSpacing: 12
        horizontalAlignment: Text.AlignHCenter
    }
    SceneText {
        objectName: "loadingText"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0)
        anchoredPosition: Qt.point(0, 260)
        sizeDelta: Qt.point(0, 100)
        color: Theme.inkOnFillSoft
        font.family: Theme.family
        font.pixelSize: 48
        horizontalAlignment: Text.AlignHCenter
    }
    LoadingDots {
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 420)
    }
    OfflineOverlay {}
}
