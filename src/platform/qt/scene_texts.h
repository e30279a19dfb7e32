#pragma once
// The texts the scene files look up by key (SceneTexts.texts["access_close"]
// in QML): what a screen reader says of an icon button, in the interface
// language. The core hands them over through Scenes::setSceneTexts.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

namespace platform::qt {

class SceneTexts : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SceneTexts)
  QML_SINGLETON
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)

 public:
  explicit SceneTexts(QObject* parent = nullptr);
  ~SceneTexts() override;

  static QVariantMap texts();
  // Tells every engine's singleton.
  static void setTexts(const QVariantMap& texts);

 signals:
  void textsChanged();
};

}  // namespace platform::qt
