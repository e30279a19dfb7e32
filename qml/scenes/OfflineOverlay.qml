// The full-screen "no connection" warning; its restart button shows after 10 s.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "noInternetCanvas"
    active: false
    raycastTarget: true
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    z: 100

    Rectangle {
        anchors.fill: parent
        color: Theme.offlineCurtain
    }
    SceneText {
        objectName: "noInternetWarningText"
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(0, 120)
        sizeDelta: Qt.point(-160, 300)
        color: Theme.inkOnFill
        font.family: Theme.family
        font.pixelSize: 56
        horizontalAlignment: Text.AlignHCenter
    }
    SceneButton {
        objectName: "noInternetCanvasRestartBtn"
        active: false
        spokenName: restartText.plainText
        anchorMin: Qt.point(0.5, 0.5)
        anchorMax: Qt.point(0.5, 0.5)
        anchoredPosition: Qt.point(0, -140)
        sizeDelta: Qt.point(560, 140)
        color: Theme.accent
        SceneText {
            id: restartText
            objectName: "noInternetWarningRestartBtnText"
            Accessible.ignored: true  // the button says it
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 48
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
