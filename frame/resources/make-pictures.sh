#!/usr/bin/env bash
# Draws the four first-run wizard pictures (gradients with a chart motif)
# and saves them as baseline JPEG next to this script. Run once by hand;
# the .jpg files are kept in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/pictures.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

static void Candles(QPainter& p, const QRectF& area, int count, unsigned seed)
{
    double price = area.center().y();
    const double step = area.width() / count;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double move = (static_cast<int>((seed >> 16) % 41) - 20) * area.height() / 160.0;
        const double open = price, close = price + move;
        const double high = std::min(open, close) - area.height() / 30.0;
        const double low = std::max(open, close) + area.height() / 30.0;
        const double x = area.left() + i * step + step / 2;
        const QColor c = close < open ? QColor(220, 40, 40) : QColor(30, 150, 60);
        p.setPen(QPen(c, 1.2));
        p.drawLine(QPointF(x, high), QPointF(x, low));
        p.fillRect(QRectF(x - step * 0.3, std::min(open, close), step * 0.6, std::max(2.0, std::fabs(move))), c);
        price = std::clamp(close, area.top() + 20, area.bottom() - 20);
    }
}

static QImage Picture(int w, int h, QColor top, QColor bottom, int motif)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w * 0.3, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    QRadialGradient glow(w * 0.75, h * 0.25, w * 0.5);
    glow.setColorAt(0, QColor(255, 255, 255, 120));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    for (int y = h / 8; y < h; y += h / 8)
        p.drawLine(0, y, w, y);
    switch (motif) {
    case 0: // rising candles over a grid
        Candles(p, QRectF(10, h * 0.15, w - 20, h * 0.7), 18, 7u);
        break;
    case 1: { // folder with a chart inside
        p.setBrush(QColor(250, 205, 90));
        p.setPen(QPen(QColor(150, 110, 30), 2));
        QPainterPath folder;
        folder.moveTo(w * 0.15, h * 0.3);
        folder.lineTo(w * 0.4, h * 0.3);
        folder.lineTo(w * 0.45, h * 0.38);
        folder.lineTo(w * 0.85, h * 0.38);
        folder.lineTo(w * 0.85, h * 0.8);
        folder.lineTo(w * 0.15, h * 0.8);
        folder.closeSubpath();
        p.drawPath(folder);
        Candles(p, QRectF(w * 0.2, h * 0.42, w * 0.6, h * 0.34), 10, 11u);
        break;
    }
    case 2: { // tall picture: rising line and three circles
        QPainterPath line;
        line.moveTo(10, h * 0.85);
        for (int i = 1; i <= 12; ++i)
            line.lineTo(10 + i * (w - 20) / 12.0, h * 0.85 - i * h * 0.05 + ((i % 3) - 1) * h * 0.04);
        p.setPen(QPen(QColor(255, 240, 120), 4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setPen(Qt::NoPen);
        const QColor dots[3] = {QColor(255, 120, 120, 180), QColor(120, 200, 255, 180), QColor(160, 255, 160, 180)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(QPointF(w * (0.25 + i * 0.25), h * 0.2), w * 0.09, w * 0.09);
        }
        break;
    }
    default: { // finish: a check mark in a ring
        p.setPen(QPen(QColor(255, 255, 255, 220), 10));
        p.setBrush(QColor(40, 160, 90, 200));
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), w * 0.32, w * 0.32);
        p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(w * 0.34, h * 0.5);
        tick.lineTo(w * 0.46, h * 0.62);
        tick.lineTo(w * 0.68, h * 0.38);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    }
    return img;
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    ok &= Picture(300, 250, QColor(20, 60, 120), QColor(10, 20, 50), 0).save(dir + "/install1.jpg", "JPEG", 85);
    ok &= Picture(300, 244, QColor(60, 120, 160), QColor(20, 40, 80), 1).save(dir + "/install2.jpg", "JPEG", 85);
    ok &= Picture(292, 345, QColor(90, 40, 120), QColor(20, 10, 50), 2).save(dir + "/install3.jpg", "JPEG", 85);
    ok &= Picture(290, 280, QColor(30, 110, 90), QColor(10, 40, 40), 3).save(dir + "/install4.jpg", "JPEG", 85);
    return ok ? 0 : 1;
}
CPP
g++ -std=c++20 -fPIC -o "$work/pictures" "$work/pictures.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here"
