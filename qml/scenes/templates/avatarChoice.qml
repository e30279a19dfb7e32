// One picture of the avatar grid: a tap chooses it.
import QtQuick
import Verdano.Platform

SceneButton {
    objectName: "avatarChoice"
    color: Theme.sectionPlay
    background.radius: width / 2
    SceneImage {
        objectName: "avatarPicture"
        raycastTarget: false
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
        sizeDelta: Qt.point(48, 48)
        SceneText { objectName: "level"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); color: Theme.ink }
    }
}
