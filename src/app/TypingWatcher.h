#pragma once

#include <QObject>

class QWidget;

// Ends the document's typing step when a watched text field loses the keyboard focus, so that
// typing there again later is a step of its own.
namespace orvelle {

class MapDocument;

class TypingWatcher : public QObject {
public:
    TypingWatcher(MapDocument& document, QObject* parent);
    void Watch(QWidget& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MapDocument& document_;
};

} // namespace orvelle
