#pragma once
// The typed scene object of the QML scenes: every object a controller reaches
// is a SceneObject (or one of the components built on it in
// qml/platform). It computes its own geometry from its rect transform (user
// interface, canvas units) or its local position (world, 100 px a unit), so
// QML must not set x, y, width or height on it. Write `active: false` rather
// than `visible: false`: active is the flag, visible the effective value.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QUrl>
#include <QVector3D>
#include <functional>
#include <vector>

#include "platform/rect_transform.h"

namespace platform::qt {

class SceneItem : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(SceneObject)
  Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
  // "layer" is taken by Qt Quick: the ray-cast layer is collisionLayer.
  Q_PROPERTY(int collisionLayer READ collisionLayer WRITE setCollisionLayer NOTIFY collisionLayerChanged)
  Q_PROPERTY(bool ui READ ui WRITE setUi NOTIFY geometryModelChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  Q_PROPERTY(QPointF anchorMin READ anchorMin WRITE setAnchorMin NOTIFY geometryModelChanged)
  Q_PROPERTY(QPointF anchorMax READ anchorMax WRITE setAnchorMax NOTIFY geometryModelChanged)
  Q_PROPERTY(QPointF pivot READ pivot WRITE setPivot NOTIFY geometryModelChanged)
  Q_PROPERTY(QPointF anchoredPosition READ anchoredPosition WRITE setAnchoredPosition NOTIFY geometryModelChanged)
  Q_PROPERTY(QPointF sizeDelta READ sizeDelta WRITE setSizeDelta NOTIFY geometryModelChanged)
  Q_PROPERTY(QVector3D localPosition READ localPosition WRITE setLocalPosition NOTIFY geometryModelChanged)
  Q_PROPERTY(QVector3D localScale READ localScale WRITE setLocalScale NOTIFY geometryModelChanged)
  Q_PROPERTY(QVector3D eulerAngles READ eulerAngles WRITE setEulerAngles NOTIFY geometryModelChanged)
  Q_PROPERTY(bool raycastTarget MEMBER raycastTarget_ NOTIFY pointerModelChanged)
  Q_PROPERTY(QSizeF colliderSize MEMBER colliderSize_ NOTIFY pointerModelChanged)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QString html READ html NOTIFY textChanged)
  // The text as a reader sees it (markup tags dropped), for screen readers.
  Q_PROPERTY(QString plainText READ plainText NOTIFY textChanged)
  // What a screen reader says of the object: written by the core in the
  // interface language (or bound in QML); the scenes' Accessible.name reads it.
  Q_PROPERTY(QString accessibleName READ accessibleName WRITE setAccessibleName NOTIFY accessibleChanged)
  Q_PROPERTY(QString accessibleDescription READ accessibleDescription WRITE setAccessibleDescription NOTIFY accessibleChanged)
  // Multiplies the sizes of the text's <size=N> tags (set before the text).
  Q_PROPERTY(double markupSizeScale MEMBER markupSizeScale_ NOTIFY textChanged)
  // Texts follow the system's text size (SystemFont.scale), their markup's
  // sizes too; game pieces sized to their tile do not (set before the text).
  Q_PROPERTY(bool followsSystemFont MEMBER followsSystemFont_ NOTIFY textChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(QString image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY imageChanged)
  Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
  Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
  Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
  Q_PROPERTY(QPointF normalizedPosition READ normalizedPosition WRITE setNormalizedPosition NOTIFY normalizedPositionChanged)
  Q_PROPERTY(bool dialogOpen READ dialogOpen WRITE setDialogOpen NOTIFY dialogOpenChanged)

 public:
  explicit SceneItem(QQuickItem* parent = nullptr);

  // Where pictures come from ("flags/ua_flag" -> a resource URL).
  static void setPictureResolver(std::function<QUrl(const QString&)> resolver);

  QString tag() const { return tag_; }
  void setTag(const QString& tag);
  int collisionLayer() const { return layer_; }
  void setCollisionLayer(int layer);
  bool ui() const { return ui_; }
  void setUi(bool ui);
  bool active() const { return active_; }
  void setActive(bool active);

  RectTransform rectTransform() const { return rect_; }
  void setRectTransform(const RectTransform& rect);
  QPointF anchorMin() const { return {rect_.anchorMin.x, rect_.anchorMin.y}; }
  void setAnchorMin(QPointF p);
  QPointF anchorMax() const { return {rect_.anchorMax.x, rect_.anchorMax.y}; }
  void setAnchorMax(QPointF p);
  QPointF pivot() const { return {rect_.pivot.x, rect_.pivot.y}; }
  void setPivot(QPointF p);
  QPointF anchoredPosition() const { return {rect_.anchoredPosition.x, rect_.anchoredPosition.y}; }
  void setAnchoredPosition(QPointF p);
  QPointF sizeDelta() const { return {rect_.sizeDelta.x, rect_.sizeDelta.y}; }
  void setSizeDelta(QPointF p);
  QVector3D localPosition() const { return local_; }
  void setLocalPosition(QVector3D p);
  QVector3D localScale() const { return scale_; }
  void setLocalScale(QVector3D s);
  QVector3D eulerAngles() const { return euler_; }
  void setEulerAngles(QVector3D e);

  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on);
  QSizeF colliderSize() const { return colliderSize_; }
  void setColliderSize(QSizeF size);

  QString text() const { return text_; }
  void setText(const QString& markup);
  QString html() const { return html_; }
  QString plainText() const;
  QString accessibleName() const { return accessibleName_; }
  void setAccessibleName(const QString& name);
  QString accessibleDescription() const { return accessibleDescription_; }
  void setAccessibleDescription(const QString& description);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QString image() const { return image_; }
  void setImage(const QString& name);
  QUrl imageSource() const;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool checked() const { return checked_; }
  void setChecked(bool on);
  QString inputText() const { return inputText_; }
  void setInputText(const QString& text);
  QPointF normalizedPosition() const { return normalized_; }
  void setNormalizedPosition(QPointF p);
  bool dialogOpen() const { return dialogOpen_; }
  void setDialogOpen(bool open);

  // From the QML components: what a player did.
  Q_INVOKABLE void tap();
  Q_INVOKABLE void userToggle(bool on);
  Q_INVOKABLE void userEdit(const QString& text);
  Q_INVOKABLE void userSubmit();

  // Listeners of the core.
  std::vector<std::function<void()>> clickListeners;
  std::vector<std::function<void(bool)>> toggleListeners;
  std::vector<std::function<void(const std::string&)>> inputChangedListeners;
  std::vector<std::function<void(const std::string&)>> inputSubmittedListeners;
  void dropListeners();

 signals:
  void tagChanged();
  void collisionLayerChanged();
  void activeChanged();
  void geometryModelChanged();
  void pointerModelChanged();
  void textChanged();
  void accessibleChanged();
  void colorChanged();
  void imageChanged();
  void interactableChanged();
  void checkedChanged();
  void inputTextChanged();
  void normalizedPositionChanged();
  void dialogOpenChanged();
  void clicked();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void mousePressEvent(QMouseEvent* event) override;
  void touchEvent(QTouchEvent* event) override;

 private:
  void updatePointerBlocking();
  void relayout();
  void watchParent();

  QString tag_ = QStringLiteral("Untagged");
  int layer_ = 0;
  bool ui_ = true;
  bool active_ = true;
  RectTransform rect_;
  QVector3D local_;
  QVector3D scale_{1, 1, 1};
  QVector3D euler_;
  bool raycastTarget_ = false;
  QSizeF colliderSize_;
  QString text_;
  QString html_;
  QString accessibleName_;
  QString accessibleDescription_;
  double markupSizeScale_ = 1;
  bool followsSystemFont_ = true;
  QColor color_{Qt::white};
  QString image_;
  bool interactable_ = true;
  bool checked_ = false;
  QString inputText_;
  QPointF normalized_{0, 1};
  bool dialogOpen_ = false;
  QPointer<QQuickItem> watched_;
  QMetaObject::Connection watchWidth_, watchHeight_;
};

// The board world under the camera: world objects are its children, placed
// in world units; it maps them to the canvas as the camera says.
class SceneWorld : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(SceneWorld)
 public:
  explicit SceneWorld(QQuickItem* parent = nullptr);
  // Canvas-unit mapping of the camera: origin position and scale.
  void applyCamera(float orthographicSize, QVector3D cameraPosition, QSizeF canvas);
};

}  // namespace platform::qt
