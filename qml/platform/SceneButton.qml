// A button: a tap on it (shown and interactable) runs its click listeners.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    property alias background: face
    property alias pressed: tap.pressed
    Rectangle {
        id: face
        anchors.fill: parent
        color: root.color
        opacity: root.interactable ? 1 : 0.5
        radius: 12
    }
    TapHandler {
        id: tap
        enabled: root.interactable
        // The keyboard's word still being composed belongs to the field: a
        // tap on send or check takes the text as it shows.
        onTapped: {
            Qt.inputMethod.commit()
            root.tap()
        }
    }
}
