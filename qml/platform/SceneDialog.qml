// A dialog widget: its panel shows while the dialog is open (openDialog,
// closeDialog), with a short fade the toolkit's widgets also have.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    default property alias panelData: panel.data
    property alias panel: panel
    Item {
        id: panel
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.dialogOpen ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }
}
