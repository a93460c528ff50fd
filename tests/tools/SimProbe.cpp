#include "SimProbe.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

std::string SimRequestFrame(std::uint8_t command, const std::string& text)
{
    std::string f;
    f.push_back(static_cast<char>(kSimRequestStart));
    f.push_back(static_cast<char>(command));
    f.push_back(static_cast<char>(text.size() & 0xFF));
    return f + text;
}

std::string SimHelloFrame()
{
    const std::string text = "Client login";
    std::string f;
    f.push_back(static_cast<char>(kSimHelloStart));
    f.push_back(static_cast<char>(kCmdHello));
    f.push_back(static_cast<char>(text.size() & 0xFF));
    f.push_back(static_cast<char>(text.size() >> 8));
    return f + text;
}

SimProbe::SimProbe() : socket_(std::make_unique<QTcpSocket>())
{
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(), [this] { OnReadable(); });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, socket_.get(), [this] { disconnected_ = true; });
}

SimProbe::~SimProbe()
{
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->abort();
}

void SimProbe::StartConnect(std::uint16_t port)
{
    disconnected_ = false;
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
}

bool SimProbe::Connect(std::uint16_t port)
{
    StartConnect(port);
    return WaitUntil([this] { return Connected() || disconnected_ || socket_->state() == QAbstractSocket::UnconnectedState; }) &&
           Connected();
}

bool SimProbe::Connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void SimProbe::SendFrames(const std::string& unscrambled)
{
    std::string bytes = unscrambled;
    SimScrambleRequest(bytes);
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_->flush();
}

void SimProbe::SendConnectSequence(const std::string& loginText)
{
    const std::string ka = SimRequestFrame(kCmdKeepAlive, "1.17;");
    SendFrames(ka + SimHelloFrame() + ka + SimRequestFrame(kCmdLogin, loginText) + ka);
}

std::vector<int> SimProbe::ReplyTypes() const
{
    std::vector<int> t;
    for (const SimReply& r : replies_)
        t.push_back(r.type);
    return t;
}

bool SimProbe::WaitReplies(std::size_t n)
{
    return WaitUntil([&] { return replies_.size() >= n; });
}

bool SimProbe::RoundTrip()
{
    const std::size_t before = replies_.size();
    Send(kCmdKeepAlive, "1.17;");
    return WaitUntil([&] { return replies_.size() > before && replies_.back().type == kReplyKeepAlive; });
}

void SimProbe::Close() { socket_->disconnectFromHost(); }

void SimProbe::OnReadable()
{
    std::string bytes = socket_->readAll().toStdString();
    SimUnscrambleReply(bytes);
    raw_ += bytes;
    reader_.Feed(bytes, replies_);
}
