// One picture of the avatar grid: a tap chooses it.
import QtQuick
import Verdano.Platform

SceneButton {
    objectName: "avatarChoice"
    color: Theme.sectionPlay
    background.radius: width / 2
    // "Avatar 6", from the picture's number.
    spokenName: {
        const number = parseInt(picture.image.replace(/^.*_/, ""), 10)
        return (SceneTexts.texts["access_avatar"] || "") + (isNaN(number) ? "" : " " + number)
    }
    SceneImage {
        id: picture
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
