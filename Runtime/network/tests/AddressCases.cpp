// Answers the address oracle's questions, one a line on standard input:
//   public A.B.C.D      -> 1 or 0 (IsPublicIPv4)
//   list A.B.C.D ...    -> the listed addresses and the public test over
//                          those interfaces: "10.0.0.2 192.168.1.5|0"
// Every answer is one line on standard output.

#include "Runtime/network/addresses/LocalAddresses.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
uint32_t Address(const std::string& text)
{
    in_addr value{};
    if (inet_pton(AF_INET, text.c_str(), &value) != 1)
    {
        std::cerr << "not an address: " << text << "\n";
        std::exit(2);
    }
    return value.s_addr;
}
} // namespace

int main()
{
    for (std::string line; std::getline(std::cin, line);)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "public")
        {
            std::string address;
            words >> address;
            std::cout << (IsPublicIPv4(Address(address)) ? 1 : 0) << "\n";
        }
        else if (command == "list")
        {
            std::vector<uint32_t> interfaces;
            for (std::string address; words >> address;)
                interfaces.push_back(Address(address));
            TransportKit::SetInterfaceAddressesForTesting(interfaces);
            std::string joined;
            for (const std::string& listed : GetIPs())
                joined += (joined.empty() ? "" : " ") + listed;
            std::cout << joined << "|" << (CheckForPublicAddress() ? 1 : 0) << "\n";
        }
        else
        {
            std::cerr << "unknown question: " << line << "\n";
            return 2;
        }
    }
    return 0;
}
