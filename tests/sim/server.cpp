#include "sim/server.h"

#include <system_error>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tamiq::sim {
namespace {

int Checked(int result)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), "simulated server");
    return result;
}

} // namespace

Server::Server(Peer& peer, Medium medium) : peer_(peer), stop_(Checked(eventfd(0, EFD_CLOEXEC)))
{
    if (medium == Medium::PseudoTerminal) {
        OpenTerminal();
        thread_ = std::thread([this] { Talk(served_); });
    } else {
        Listen();
        thread_ = std::thread([this] { Accept(); });
    }
}

Server::~Server()
{
    eventfd_write(stop_, 1);
    thread_.join();
    for (const int descriptor : {stop_, served_, terminal_}) {
        if (descriptor >= 0)
            close(descriptor);
    }
}

void Server::OpenTerminal()
{
    termios raw{};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B9600);
    Checked(openpty(&served_, &terminal_, nullptr, &raw, nullptr));
    Checked(fcntl(served_, F_SETFL, O_NONBLOCK));
    device_ = ttyname(terminal_);
}

void Server::Listen()
{
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    served_ = Checked(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    Checked(bind(served_, reinterpret_cast<sockaddr*>(&address), size));
    Checked(listen(served_, 1));
    Checked(getsockname(served_, reinterpret_cast<sockaddr*>(&address), &size));
    port_ = ntohs(address.sin_port);
}

void Server::Accept()
{
    while (Await(served_, POLLIN)) {
        const int line = Checked(accept4(served_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        const int on = 1;
        setsockopt(line, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Talk(line);
        close(line);
    }
}

void Server::Talk(int line)
{
    Reply reply = peer_.Greet();
    while (Say(line, reply) && Await(line, POLLIN)) {
        std::uint8_t heard[1024];
        const ssize_t count = read(line, heard, sizeof heard);
        if (count <= 0)
            return;
        reply = peer_.Hear({heard, heard + count});
    }
}

bool Server::Say(int line, const Reply& reply)
{
    for (const Burst& burst : reply) {
        if (burst.Delay.count() > 0)
            Await(-1, 0, static_cast<int>(burst.Delay.count()));
        for (std::size_t sent = 0; sent < burst.Data.size();) {
            if (!Await(line, POLLOUT))
                return false;
            const std::uint8_t* const rest = &burst.Data[sent];
            const std::size_t size = burst.Data.size() - sent;
            const ssize_t count = port_ != 0 ? send(line, rest, size, MSG_NOSIGNAL) : write(line, rest, size);
            if (count < 0 && errno != EAGAIN)
                return false;
            sent += std::max<ssize_t>(count, 0);
        }
        if (burst.ThenCloses)
            return false;
    }
    return true;
}

/// False when the server is to stop.
bool Server::Await(int descriptor, short event, int milliseconds) const
{
    pollfd watched[] = {{stop_, POLLIN, 0}, {descriptor, event, 0}};
    while (poll(watched, std::size(watched), milliseconds) < 0 && errno == EINTR) {
    }
    return watched[0].revents == 0;
}

} // namespace tamiq::sim
