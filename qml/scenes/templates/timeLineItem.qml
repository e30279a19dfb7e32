// One turn in the game's history: the mover's side carries the text and time.
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    objectName: "timeLineItem"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-20, 150)
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "timeLineItem")
                ++before
        }
        anchoredPosition = Qt.point(0, -10 - before * 160)
    }
    Repeater {
        model: 2
        Item {
            required property int index
            anchors.fill: parent
            SceneObject {
                objectName: "Player" + (index + 1) + "DataContainer"
                active: false
                anchorMin: Qt.point(index === 0 ? 0 : 0.35, 0); anchorMax: Qt.point(index === 0 ? 0.65 : 1, 1); sizeDelta: Qt.point(-20, -10)
                Rectangle { anchors.fill: parent; radius: 24; color: index === 0 ? Theme.playerOne : Theme.playerTwo }
                Label { objectName: "Player" + (index + 1) + "Text"; anchorMin: Qt.point(0, 0.3); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-30, -10); font.pixelSize: 30 }
                Label { objectName: "Player" + (index + 1) + "DateTime"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0.3); sizeDelta: Qt.point(-30, 0); font.pixelSize: 22; color: Theme.inkSoft; horizontalAlignment: Text.AlignRight }
            }
            // The other side of the row, in the space the mover's bubble leaves.
            SceneObject {
                objectName: "Player" + (index + 1) + "WaitingContainer"
                active: false
                anchorMin: Qt.point(index === 0 ? 0 : 0.67, 0); anchorMax: Qt.point(index === 0 ? 0.33 : 1, 1); sizeDelta: Qt.point(-20, -10)
                Text { anchors.centerIn: parent; text: "\ue5d3"; color: Theme.glyphMuted; font.family: "Material Icons"; font.pixelSize: 56 }
            }
        }
    }
}
