#pragma once

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "sale/UnitUrunSatis.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace karven::test {

// A fresh shop, clean settings and context, and a sale screen built on them for the screen size asked.
class SaleScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.error().isEmpty()) << m_database.error().toStdString();
        SettingsStore settings;
        for (const QString& name : settings.names())
            settings.remove(name);
        QDir::setCurrent(folder());
    }

    void TearDown() override
    {
        m_screen.reset();
        ScreenMetrics::resetForTesting();
    }

    TFormUrunSatis& build(QSize screen = QSize(1366, 768))
    {
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screen)});
        m_screen = std::make_unique<TFormUrunSatis>(m_database.db(), m_session);
        m_screen->setGeometry(QRect(QPoint(0, 0), screen));
        return *m_screen;
    }

    // Shown and painted, as the cashier first sees it.
    TFormUrunSatis& show(QSize screen = QSize(1366, 768))
    {
        build(screen);
        m_screen->show();
        waitUntilPainted(m_screen.get());
        return *m_screen;
    }

    QString folder() const { return QFileInfo(m_database.path()).path(); }

    void exec(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery q(m_database.db());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    QVariant scalar(const QString& sql) const { return m_database.scalar(sql); }

    // Prices and stock in ten-thousandths, as stored.
    void addProduct(const QString& name, const QString& barcode, qint64 priceRaw, const QString& button = {},
                    const QString& picture = {}, const QString& colour = {}, const QString& group = {}) const
    {
        seed()
            .product(name)
            .barcode(barcode)
            .price(Currency::fromRaw(priceRaw))
            .button(button)
            .picture(picture)
            .colour(colour)
            .group(group)
            .add();
    }

    template <typename T = QWidget> T* child(const QString& name) const { return part<T>(m_screen.get(), name); }

    ShopSeed seed() const { return ShopSeed(m_database.db()); }

    // Presses a touch button of the screen by its speed button's name.
    void press(const QString& buttonName) const;

    // The screen closed as the administrator leaves it: KAPAT's question, answered "Evet".
    void closeByKapat() const
    {
        prompt().setNextAnswer(true);
        m_screen->close();
    }

    ScriptedPrompt& prompt() const { return testPrompt(); }
    RecordingBeeper& beeper() const { return testBeeper(); }

    TestDatabase m_database;
    Session m_session; // nobody signed in unless a test says so
    std::unique_ptr<TFormUrunSatis> m_screen;
};

} // namespace karven::test
