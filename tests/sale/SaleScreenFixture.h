#pragma once

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "sale/UnitUrunSatis.h"
#include "shell/logic/AppContext.h"
#include "support/TestEnvironment.h"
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
        AppContext::instance().reset();
        SettingsStore settings;
        for (const QString& name : settings.names())
            settings.remove(name);
        QDir::setCurrent(folder());
    }

    void TearDown() override
    {
        m_screen.reset();
        AppContext::instance().reset();
        ScreenMetrics::resetForTesting();
    }

    TFormUrunSatis& build(QSize screen = QSize(1366, 768))
    {
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screen)});
        m_screen = std::make_unique<TFormUrunSatis>(m_database.db());
        m_screen->setGeometry(QRect(QPoint(0, 0), screen));
        return *m_screen;
    }

    TFormUrunSatis& show(QSize screen = QSize(1366, 768))
    {
        build(screen);
        m_screen->show();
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
        exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, BirimSatisFiyati2, "
                            "HIZLIBUTON_NO, URUN_RESIM, BUTON_RENK, GrupAdi) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {name, barcode, priceRaw, priceRaw, button, picture, colour, group});
    }

    template <typename T = QWidget> T* child(const QString& name) const
    {
        T* widget = m_screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Presses a touch button of the screen by its speed button's name.
    void press(const QString& buttonName) const;

    ScriptedPrompt& prompt() const { return testPrompt(); }
    RecordingBeeper& beeper() const { return testBeeper(); }

    TestDatabase m_database;
    std::unique_ptr<TFormUrunSatis> m_screen;
};

} // namespace karven::test
