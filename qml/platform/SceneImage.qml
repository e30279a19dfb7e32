// A picture by resource name, tinted by nothing but its opacity; without a
// picture it is a plain rectangle of the object's colour.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    // Pictures catch the pointer (panels are pictures); texts do not.
    raycastTarget: true
    property alias fillMode: picture.fillMode
    property bool fillWithColor: true
    Rectangle {
        anchors.fill: parent
        visible: root.fillWithColor && picture.status !== Image.Ready
        color: root.color
    }
    Image {
        id: picture
        anchors.fill: parent
        source: root.imageSource
        opacity: root.color.a
        fillMode: Image.PreserveAspectFit
        asynchronous: false
    }
}
