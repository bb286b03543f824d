/*
 * Builds the keyboard window and relays its text. Each entry of keyboardKeys() becomes one push
 * button, wired to closing, to the case switch or to keyClick, and the typed text is kept in
 * sEdit1. Every change of that text is looked up through KeyboardSearch for the mode and sent out
 * with boxTextChanged. Closing enables the sale screen first, then emits confirmed if anything was
 * typed.
 */
#include "sale/UnitKlavye.h"

#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "sale/SaleKeyPanel.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace karven {

TFormKlavye* TFormKlavye::open(KeyboardMode mode, const QSqlDatabase& db, QWidget* saleScreen)
{
    return ToolWindow::open<TFormKlavye>(mode, db, saleScreen);
}

TFormKlavye::TFormKlavye(KeyboardMode mode, const QSqlDatabase& db, QWidget* saleScreen)
    : ToolWindow(saleScreen, QStringLiteral("FormKlavye"), QStringLiteral("KARVEN KLAVYE"), QSize(999, 344)),
      m_mode(mode), m_search(db)
{
    setFont(arialPixels(28));

    for (const KeyboardKey& key : keyboardKeys()) {
        auto* button = new QPushButton(keyboardKeyCaption(key, m_lowerCase), this);
        button->setObjectName(key.name);
        button->setGeometry(key.design);
        button->setFont(arialPixels(key.fontPixels, key.kind == KeyboardKeyKind::Case));
        button->setFocusPolicy(Qt::NoFocus);
        // Keys that do not apply to the mode are still laid out, but disabled.
        button->setEnabled(keyboardKeyUsable(key, m_mode));
        // The lambda and m_keys hold the address of the entry that keyboardKeys() yields, not a
        // copy of it.
        const KeyboardKey* k = &key;
        switch (key.kind) {
        case KeyboardKeyKind::Close:
            connectGuarded(button, &QPushButton::clicked, this, [this] { sBitBtn46Click(); });
            break;
        case KeyboardKeyKind::Case:
            connectGuarded(button, &QPushButton::clicked, this, [this] { sBitBtn52Click(); });
            break;
        default:
            connectGuarded(button, &QPushButton::clicked, this, [this, k] { keyClick(*k); });
            break;
        }
        m_keys.append({k, button});
    }

    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setGeometry(KeyboardTextDesign);
    connectGuarded(sEdit1, &QLineEdit::textChanged, this, [this] { sEdit1Change(); });

    // Scaling comes before dock(), which reads height(): docking first would place the window by
    // its design height of 344.
    scaleToScreen(DesignWidth);
    dock();
    lockOpener();
    sEdit1->setFocus();
    keepTextsFitted(this);
}

void TFormKlavye::dock()
{
    const QSize screen = ScreenMetrics::primaryScreenSize();
    if (screen.isEmpty())
        return;
    // Full screen width, with the bottom edge on the screen's bottom: on a 1080-high screen with a
    // scaled height of 300, the top is at 780.
    setGeometry(0, screen.height() - height(), screen.width(), height());
}

void TFormKlavye::keyClick(const KeyboardKey& key)
{
    sEdit1->setText(keyboardTextAfter(sEdit1->text(), key, m_lowerCase));
}

void TFormKlavye::sBitBtn46Click()
{
    close();
}

void TFormKlavye::sBitBtn52Click()
{
    m_lowerCase = !m_lowerCase;
    // Only letters and the case key change their caption; digits and the other keys keep theirs.
    for (const auto& [key, button] : std::as_const(m_keys)) {
        if (key->kind == KeyboardKeyKind::Letter || key->kind == KeyboardKeyKind::Case)
            button->setText(keyboardKeyCaption(*key, m_lowerCase));
    }
}

void TFormKlavye::sEdit1Change()
{
    // Nothing typed shows nothing: an empty text would match every name.
    const QString typed = sEdit1->text();
    QString error;
    // The error text is filled only by the search, so empty input never reports an error.
    m_boxText = typed.isEmpty() ? QString() : m_search.boxText(m_mode, typed, &error);
    if (!error.isEmpty())
        prompt().error(error, this);
    emit boxTextChanged(m_mode, m_boxText);
}

void TFormKlavye::closeEvent(QCloseEvent* event)
{
    // The sale screen is enabled before the confirmation runs, so that it can take the focus.
    releaseOpener();
    // m_boxText is the text last sent with boxTextChanged, so the confirmation matches what the
    // box already shows.
    if (!sEdit1->text().isEmpty())
        emit confirmed(m_mode, m_boxText);
    ToolWindow::closeEvent(event);
}

} // namespace karven
