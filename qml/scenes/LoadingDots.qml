// A calm spinner for waits: three dots that breathe in turn, only while
// shown (a hidden spinner that kept breathing would redraw the window on
// every animation step).
import QtQuick
import Verdano.Platform

SceneObject {
    id: dots
    sizeDelta: Qt.point(220, 60)
    Row {
        anchors.centerIn: parent
        spacing: 30
        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 40
                height: 40
                radius: 20
                color: Theme.inkOnFill
                SequentialAnimation on opacity {
                    objectName: "breath"
                    running: dots.visible
                    loops: Animation.Infinite
                    PauseAnimation { duration: index * 200 }
                    NumberAnimation { from: 0.25; to: 1; duration: 400 }
                    NumberAnimation { from: 1; to: 0.25; duration: 400 }
                    PauseAnimation { duration: (2 - index) * 200 }
                }
            }
        }
    }
}
