/*
 * Runs the generated scanner over a private copy of the text and reports failures and directive
 * messages at the current line. Begin must succeed before ScanToken yields tokens; End releases
 * the scanner and the copy, and serves Begin, its failure paths and the destructor alike. The copy
 * comes out of the parse's memory budget, so too small a budget already fails in Begin.
 */
#include "Runtime/shaders/tintora/ShaderScanner.h"

#include "Runtime/shaders/tintora/ParseMemory.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include "TintoraScanner.h"

#include <climits>
#include <cstring>

// The rules' entry, generated from TintoraScanner.l.
int TintoraScanRules(Tintora::TokenValue* value, yyscan_t yyscanner);

namespace Tintora
{
ShaderScanner::ShaderScanner(ParseMemory& memory, ShaderErrors& errors) : m_Memory(memory), m_Errors(errors)
{
}

ShaderScanner::~ShaderScanner()
{
    End();
}

bool ShaderScanner::Begin(const char* text, size_t length)
{
    End();
    m_Line = 1;
    m_Ended = false;
    m_RuleState = RuleState();

    // The scanner reads the copy in place; two zero bytes mark its end.
    m_Input = length <= SIZE_MAX - 2 ? static_cast<char*>(m_Memory.Allocate(length + 2)) : nullptr;
    yyscan_t scanner = nullptr;
    if (m_Input == nullptr || tintora_yylex_init_extra(this, &scanner) != 0)
    {
        ReportParseError("memory exhausted");
        End();
        return false;
    }
    // Stored before the buffer is opened, so that End can destroy the scanner if that step fails.
    m_Scanner = scanner;
    // An empty text may come with a null pointer, which memcpy must not get.
    if (length > 0)
        std::memcpy(m_Input, text, length);
    m_Input[length] = 0;
    m_Input[length + 1] = 0;
    try
    {
        if (tintora_yy_scan_buffer(m_Input, length + 2, scanner) == nullptr)
            throw ScannerFailure{"no buffer"};
    }
    catch (const ScannerFailure&)
    {
        ReportParseError("memory exhausted");
        End();
        return false;
    }
    return true;
}

int ShaderScanner::ScanToken(TokenValue& value)
{
    // Zero is the parser's end of input, given here without entering the rules again.
    if (m_Scanner == nullptr || m_Ended)
        return 0;
    return TintoraScanRules(&value, m_Scanner);
}

void ShaderScanner::End()
{
    // The scanner reads m_Input in place, so it goes before the copy is freed. Both pointers end
    // up null, which lets End run again.
    if (m_Scanner != nullptr)
    {
        tintora_yylex_destroy(m_Scanner);
        m_Scanner = nullptr;
    }
    m_Memory.Free(m_Input);
    m_Input = nullptr;
}

void ShaderScanner::ReportParseError(std::string_view message)
{
    m_Errors.AddError("Parse error: " + std::string(message), m_Line, false);
}

void ShaderScanner::NewLines(int count)
{
    // Stops at INT_MAX instead of overflowing: from INT_MAX - 1, three more lines give INT_MAX.
    m_Line = m_Line > INT_MAX - count ? INT_MAX : m_Line + count;
}

void ShaderScanner::AddDirectiveMessage(std::string_view message, bool warning)
{
    m_Errors.AddError(std::string(message), m_Line, warning);
}
} // namespace Tintora
