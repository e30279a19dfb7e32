// A menu dialog: a dimming curtain and the dialog widget with a card, as the
// menu's controllers expect them ("curtain", "widget").
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    default property alias content: card.data
    property alias cardSize: cardHolder.sizeDelta
    // A name for the card, for a controller that resizes it.
    property alias cardName: cardHolder.objectName
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    z: 60
    SceneObject {
        objectName: "curtain"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Rectangle {
            anchors.fill: parent
            color: Theme.curtain
        }
    }
    SceneDialog {
        objectName: "widget"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        SceneObject {
            id: cardHolder
            raycastTarget: true
            anchorMin: Qt.point(0.5, 0.5)
            anchorMax: Qt.point(0.5, 0.5)
            sizeDelta: Qt.point(960, 1200)
            Rectangle {
                anchors.fill: parent
                radius: 40
                color: Theme.card
            }
            Item {
                id: card
                anchors.fill: parent
            }
        }
    }
}
