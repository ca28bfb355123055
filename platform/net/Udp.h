// UDP datagram sockets over IPv4: the socket layer the SNMP client uses.
//
// Every operation that can fail returns 0 or one of the error codes below and
// also leaves that code as the thread's last error (platform/net/LastError.h).
// The codes are the numbers Windows Sockets uses, so code above this layer
// sees the same values on every platform.
//
// Addresses are IPv4 addresses in host order (a.b.c.d is a<<24 | b<<16 |
// c<<8 | d); ports are in host order too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::net {

// Error codes of the socket layer.
enum SocketError : std::int32_t {
  kSockInterrupted = 10004,          // a wait was interrupted
  kSockAccessDenied = 10013,         // permission denied (e.g. a privileged port)
  kSockInvalidArgument = 10022,      // bad handle state or argument
  kSockTooManySockets = 10024,       // no more descriptors
  kSockWouldBlock = 10035,           // nothing to receive right now
  kSockNotSocket = 10038,            // the handle is not an open socket
  kSockMessageSize = 10040,          // a datagram did not fit the buffer (it was cut)
  kSockAddressFamily = 10047,        // IPv4 datagram sockets are unavailable
  kSockAddressInUse = 10048,         // bind: port taken
  kSockAddressNotAvailable = 10049,  // bind/connect: address not local / not usable
  kSockNetworkDown = 10050,          // the network is down
  kSockNetworkUnreachable = 10051,   // no route to the network
  kSockConnectionReset = 10054,      // the peer reset
  kSockNoBuffers = 10055,            // out of buffer space
  kSockNotConnected = 10057,         // send without a peer
  kSockTimedOut = 10060,             // the operation timed out
  kSockConnectionRefused = 10061,    // the peer's port is closed (ICMP port unreachable)
  kSockHostUnreachable = 10065,      // no route to the host
  kSockNotInitialised = 10093,       // the socket layer was not started
  kSockHostNotFound = 11001,         // name lookup: no such host
  kSockTryAgain = 11002,             // name lookup: temporary failure
  kSockNoRecovery = 11003,           // name lookup: permanent failure
  kSockNoData = 11004,               // name lookup: the name has no IPv4 address
};

// An open socket; kInvalidSocket when none.
using SocketHandle = std::intptr_t;
constexpr SocketHandle kInvalidSocket = -1;

// Starts the socket layer for one user (calls nest; each start needs one stop).
// Asks for version wantMajor.wantMinor; the granted version is stored into the
// outputs. This layer grants 1.1 for any request of 1.1 or above.
std::int32_t StartSocketLayer(std::uint8_t wantMajor, std::uint8_t wantMinor,
                              std::uint8_t* grantedMajor, std::uint8_t* grantedMinor);

// Ends one start of the socket layer.
void StopSocketLayer();

// Reads four decimal numbers (0 to 255) separated by dots and nothing else
// into *address. Returns false (and leaves *address alone) for any other text.
// No name lookup takes place.
bool ParseDottedIpv4(const char* text, std::uint32_t* address);

// Looks the host name up and stores the first IPv4 address found.
// Returns 0, or kSockHostNotFound / kSockTryAgain / kSockNoRecovery / kSockNoData.
std::int32_t LookupHostIpv4(const char* name, std::uint32_t* address);

// Creates an IPv4 datagram socket.
std::int32_t OpenUdpSocket(SocketHandle* socket);

// Binds the socket to a local address and port (port 0: any free port).
std::int32_t BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port);

// The local port the socket is bound to.
std::int32_t LocalPort(SocketHandle socket, std::uint16_t* port);

// Fixes the socket's peer, so that SendDatagram and ReceiveDatagram need no
// address and datagrams from other peers are not received.
std::int32_t ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port);

// Sends one datagram to the connected peer.
std::int32_t SendDatagram(SocketHandle socket, const void* data, std::size_t size);

// Sends one datagram to the given peer.
std::int32_t SendDatagramTo(SocketHandle socket, const void* data, std::size_t size,
                            std::uint32_t address, std::uint16_t port);

// Receives one waiting datagram; never blocks (kSockWouldBlock when none is
// waiting). A datagram longer than `capacity` is cut to it and gives
// kSockMessageSize. The sender's address and port are stored when asked for.
std::int32_t ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity,
                             std::size_t* received, std::uint32_t* fromAddress = nullptr,
                             std::uint16_t* fromPort = nullptr);

// Number of octets of the next waiting datagram (0 when none waits).
std::int32_t BytesWaiting(SocketHandle socket, std::uint32_t* count);

// Waits at most timeoutMs milliseconds for a datagram with data to arrive.
// *ready is true when one is waiting, false when the time ran out. Empty
// datagrams are dropped while waiting; a pending error of the socket (such
// as the peer's port being closed) ends the wait with that error.
std::int32_t WaitForData(SocketHandle socket, std::int32_t timeoutMs, bool* ready);

// How WaitForData sleeps on the calling thread. By default it sleeps in the
// system; a program with windows installs a wait that runs its message loop
// meanwhile (platform/ui/ModalWait.h). The wait returns when the socket may
// be readable or `timeoutMs` has passed (true), or false when it was
// abandoned (the program is quitting): WaitForData then reports the time as
// up. Returns the wait that was installed before; nullptr restores the default.
using SocketWait = bool (*)(SocketHandle socket, std::int32_t timeoutMs);
SocketWait SetSocketWait(SocketWait wait);

// Closes the socket; kInvalidSocket is accepted.
void CloseSocket(SocketHandle socket);

}  // namespace platform::net
