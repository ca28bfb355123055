// Where printer registration lives in the registry and on disk.
//
// HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\<NAME>
//   "Port"            REG_SZ     port name (at most 30 characters)
//   "Printer Driver"  REG_SZ     model name (at most 31 characters)
//   "Driver File"     REG_SZ     driver data file; its PPD lies beside it with
//                                the last three characters replaced by "ppd"
//                                (at most 99 characters)
//   "Resolution"      REG_DWORD  dots per inch
//   "Color Device"    REG_DWORD  1 colour, 0 monochrome
//   "Default Paper"   REG_DWORD  paper id of the PPD's default page size
//   "Orientation"     REG_DWORD  1 (portrait)
//   Papers\<keyword>  REG_BINARY 12 bytes per PageSize option, in PPD order:
//                       0 s32 paper id (PaperSizeTable code, or 300 + index
//                         among the sizes the table lacks)
//                       4 s32 width in tenths of a millimetre
//                       8 s32 height in tenths of a millimetre
// ...\Print\Monitors\KVX Port\Ports\<PORT>               "IPAddress"      REG_SZ
// ...\Print\Monitors\Digital Network Port\Ports\<PORT>   "TCP/IP Address" REG_SZ
#pragma once

#include <string>

namespace psdriver {

inline constexpr const char* kPrintersKey = "System\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kKvxPortsKey = "System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports";
inline constexpr const char* kDnpPortsKey =
    "System\\CurrentControlSet\\Control\\Print\\Monitors\\Digital Network Port\\Ports";

inline constexpr size_t kMaxPrinterName = 31;     // record field printerName: char[32]
inline constexpr size_t kMaxModelName = 31;       // record field modelName: char[32]
inline constexpr size_t kMaxDriverFilePath = 99;  // record field driverFilePath: char[100]
inline constexpr size_t kMaxPortName = 30;        // the port is read with a 31-byte buffer
inline constexpr size_t kMaxAddress = 15;         // record field printerAddress: char[16]
inline constexpr int kFirstUnknownPaperId = 300;  // ids of page sizes the table lacks

}  // namespace psdriver
