// A scroll view with a normalised position: y 1 at the top, 0 at the bottom.
// Its content goes into `content`, an object whose height is set by the code
// or by its own children (never bound to the view's height).
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    default property alias contentData: body.data
    property alias content: body
    property alias flickable: view
    Flickable {
        id: view
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        readonly property real rangeY: Math.max(0, contentHeight - height)
        readonly property real rangeX: Math.max(0, contentWidth - width)
        // Content that grows or shrinks keeps the view where the code put it
        // (a list scrolled to its bottom stays there).
        onRangeYChanged: if (!moving && !flicking) contentY = rangeY * (1 - root.normalizedPosition.y)
        Item {
            id: body
            objectName: "content"
            width: view.width
            height: childrenRect.height
        }
        onContentYChanged: if (moving || flicking) root.normalizedPosition = Qt.point(
                                   rangeX > 0 ? contentX / rangeX : 0, rangeY > 0 ? 1 - contentY / rangeY : 1)
    }
    onNormalizedPositionChanged: {
        if (view.moving || view.flicking)
            return
        view.contentY = view.rangeY * (1 - normalizedPosition.y)
        view.contentX = view.rangeX * normalizedPosition.x
    }
}
