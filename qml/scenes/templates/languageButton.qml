// One flag of the language switch, with the badge of sessions waiting for the player.
import QtQuick
import Verdano.Platform

SceneButton {
    objectName: "languageButton"
    anchorMin: Qt.point(1, 0.5)
    anchorMax: Qt.point(1, 0.5)
    pivot: Qt.point(1, 0.5)
    sizeDelta: Qt.point(120, 80)
    color: Theme.none
    // The flag's language ("flags/ua_flag").
    accessibleKey: "access_language_" + flag.image.replace(/^flags\//, "").replace(/_flag$/, "")
    // Flags line up leftwards from the container's right edge, in the order made.
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "languageButton")
                ++before
        }
        anchoredPosition = Qt.point(-before * 140, 0)
    }
    // The picture shows the flag only: the press belongs to the button.
    SceneImage {
        id: flag
        objectName: "flag"
        raycastTarget: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        fillWithColor: false
        opacity: 0.75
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
