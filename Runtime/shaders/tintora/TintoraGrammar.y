/* The grammar of shader texts, generated into a pure LALR(1) parser by bison
 * at build time. The actions only call the parse context, which builds the
 * parse tree; every parse has its own context, so parses on the main thread
 * and on the loading thread never meet.
 *
 * There is no error recovery: the first syntax error ends the parse. The
 * parser's stack starts with 200 entries and doubles up to 10000; a text that
 * needs more reports "memory exhausted". Its blocks come from the parse's own
 * memory, which frees them whatever way the parse ends.
 */

%require "3.8"
%define api.pure full
%define api.prefix {tintora_yy}
%define api.token.prefix {TOK_}
%define api.value.type {Tintora::TokenValue}
%param {Tintora::ParseContext* context}
%expect 0

%code requires {
#include "Runtime/shaders/tintora/TokenValue.h"
namespace Tintora
{
class ParseContext;
}
// The values are plain records, so the stack may grow by copying bytes.
#define TINTORA_YYSTYPE_IS_TRIVIAL 1
}

%code {
#include "Runtime/shaders/renderstate/RenderStateEnums.h"
#include "Runtime/shaders/tintora/ParseContext.h"
#include "Runtime/shaders/tintora/ParserShader.h"

#include <cstdint>

#define YYSTACK_ALLOC(size) context->Memory().Allocate(size)
#define YYSTACK_ALLOC_MAXIMUM SIZE_MAX

int tintora_yylex(Tintora::TokenValue* value, Tintora::ParseContext* context)
{
    return context->Scanner().ScanToken(*value);
}

void tintora_yyerror(Tintora::ParseContext* context, const char* message)
{
    context->Scanner().ReportParseError(message);
}

namespace
{
using Tintora::StateValue;
using Tintora::VectorValue;

StateValue Constant(float value)
{
    return StateValue::Constant(value);
}

UInt32 Combiner(int first, int operation, int last)
{
    return (static_cast<UInt32>(first) << 16) | (static_cast<UInt32>(operation) << 8) | static_cast<UInt32>(last);
}
} // namespace
}

%token <number> NUMBER
%token <text> STRING PROPREF IDENT
%token <integer> CMPFUNC BLENDFACTOR BLENDOPVAL STENCILOP CULLFACE MASKBITS CHANNEL FOGMODE COMBSRC
%token <integer> TEXDIM TEXGENMODE CMMODE
%token PROPERTIES RANGE COLOR SHADER SUBSHADER CATEGORY PASS GRABPASS USEPASS TAGS LOD NAME
%token FALLBACK DEPENDENCY CUSTOMEDITOR ON OFF BINDCHANNELS BIND ZTEST ALPHATEST ZWRITE ALPHATOMASK
%token CULL OFFSET BLEND BLENDOP COLORMASK STENCIL FOG MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION
%token SHININESS LIGHTING SEPARATESPECULAR COLORMATERIAL PROGRAM SUBPROGRAM GPUPROGRAMID
%token SETTEXTURE FLOAT VECTOR MATRIX KEYWORDS CONSTBUFFER BINDCB SETBUFFER
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token MODE DENSITY
%token REF READMASK WRITEMASK COMP PASSOP FAIL ZFAIL COMPFRONT PASSFRONT FAILFRONT ZFAILFRONT
%token COMPBACK PASSBACK FAILBACK ZFAILBACK

%type <value> value switch compare factor operation stencil_operation
%type <vector> colour
%type <constant> vector_constant
%type <integer> combiner_source combiner_scale
%type <combiner> combiner combiner_expression

%%

shader
    : SHADER STRING { context->SetShaderName($2); } '{' properties_block items '}'
    ;

/* ---- Properties ---- */

properties_block
    : %empty
    | PROPERTIES '{' properties '}'
    ;

properties
    : %empty
    | properties property
    ;

property
    : property_head COLOR ')' '=' vector_constant   { context->EndVectorProperty(Tintora::kPropertyColor, $5); }
    | property_head VECTOR ')' '=' vector_constant  { context->EndVectorProperty(Tintora::kPropertyVector, $5); }
    | property_head FLOAT ')' '=' vector_constant   { context->EndVectorProperty(Tintora::kPropertyVector, $5); }
    | property_head FLOAT ')' '=' NUMBER            { context->EndFloatProperty($5); }
    | property_head RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
                                                    { context->EndRangeProperty($4, $6, $10); }
    | property_head TEXDIM ')' '=' STRING           { context->BeginTextureProperty($2, $5); }
      texture_options                               { context->EndTextureProperty(); }
    ;

property_head
    : attributes IDENT '(' STRING ','               { context->BeginProperty($2, $4); }
    ;

attributes
    : %empty
    | attributes PROPREF                            { context->AddAttribute($2); }
    ;

texture_options
    : %empty
    | '{' texture_option_list '}'
    ;

texture_option_list
    : %empty
    | texture_option_list texture_option
    ;

texture_option
    : TEXDIM
    | TEXGEN TEXGENMODE                             { context->SetPropertyTexGen($2); }
    | MATRIX PROPREF                                { context->SetPropertyMatrix($2); }
    | LIGHTMAPMODE
    ;

/* ---- Categories, subshaders, fallbacks ---- */

items
    : %empty
    | items item
    ;

item
    : CATEGORY '{'                                  { context->PushState(); }
      state_commands items '}'                      { context->PopState(); }
    | SUBSHADER '{'                                 { context->BeginSubShader(); }
      subshader_passes '}'                          { context->EndSubShader(); }
    | FALLBACK STRING                               { context->SetFallback($2); }
    | FALLBACK STRING ',' NUMBER                    { context->SetFallback($2); }
    | FALLBACK OFF                                  { context->SetFallbackOff(); }
    | DEPENDENCY STRING '=' STRING                  { context->AddDependency($2, $4); }
    | CUSTOMEDITOR STRING                           { context->SetCustomEditor($2); }
    ;

subshader_passes
    : state_commands pass_item
    | subshader_passes state_commands pass_item
    ;

pass_item
    : PASS '{'                                      { context->BeginPass(); }
      state_commands texture_stages '}'             { context->EndPass(); }
    | USEPASS STRING                                { context->AddUsePass($2); }
    | GRABPASS '{'                                  { context->BeginGrabPass(); }
      grab_items '}'                                { context->EndGrabPass(); }
    ;

grab_items
    : %empty
    | grab_items grab_item
    ;

grab_item
    : tags_block                                    { context->MergeTagsIntoGrabPass(); }
    | NAME STRING                                   { context->SetGrabPassName($2); }
    | STRING                                        { context->SetGrabPassTexture($1); }
    ;

/* ---- State commands ---- */

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER                                    { context->Top().lod = Tintora::TruncateToInt($2); }
    | NAME STRING                                   { context->SetPassName($2); }
    | tags_block                                    { context->MergeTagsIntoState(); }
    | BINDCHANNELS '{'                              { context->BeginChannelBindings(); }
      channel_bindings '}'                          { context->EndChannelBindings(); }
    | MATERIAL '{' material_items '}'
    | FOG '{' fog_items '}'
    | STENCIL '{' stencil_items '}'
    | COLOR colour                                  { context->Top().color = $2; }
    | LIGHTING ON                                   { context->Top().lighting = true; }
    | LIGHTING OFF                                  { context->Top().lighting = false; }
    | SEPARATESPECULAR ON                           { context->Top().separateSpecular = true; }
    | SEPARATESPECULAR OFF                          { context->Top().separateSpecular = false; }
    | ALPHATOMASK switch                            { context->Top().alphaToMask = $2; }
    | ZWRITE switch                                 { context->Top().zWrite = $2; }
    | ZTEST compare                                 { context->Top().zTest = $2; }
    | ZTEST ON                                      { context->Top().zTest = Constant(Tintora::kCompareLessEqual); }
    | ZTEST OFF                                     { context->Top().zTest = Constant(Tintora::kCompareDisabled); }
    | ALPHATEST compare value                       { context->Top().alphaTest = $2; context->Top().alphaTestRef = $3; }
    | ALPHATEST ON value                            {
                                                        context->Top().alphaTest = Constant(Tintora::kCompareLessEqual);
                                                        context->Top().alphaTestRef = $3;
                                                    }
    | ALPHATEST OFF                                 { context->Top().alphaTest = Constant(Tintora::kCompareDisabled); }
    | COLORMATERIAL CMMODE                          { context->Top().colorMaterial = $2; }
    | COLORMASK MASKBITS                            { context->Top().colorMask = Constant($2); }
    | COLORMASK PROPREF                             { context->Top().colorMask = context->PropertyValue($2); }
    | COLORMASK OFF                                 { context->Top().colorMask = Constant(0); }
    | CULL CULLFACE                                 { context->Top().cull = Constant($2); }
    | CULL PROPREF                                  { context->Top().cull = context->PropertyValue($2); }
    | CULL OFF                                      { context->Top().cull = Constant(Tintora::kCullOff); }
    | BLEND factor factor                           { context->SetBlend($2, $3, $2, $3); }
    | BLEND factor factor ',' factor factor         { context->SetBlend($2, $3, $5, $6); }
    | BLEND OFF                                     {
                                                        context->SetBlend(Constant(Tintora::kBlendOne), Constant(Tintora::kBlendZero),
                                                                          Constant(Tintora::kBlendOne), Constant(Tintora::kBlendZero));
                                                    }
    | BLENDOP operation                             { context->Top().blendOp = $2; context->Top().blendOpAlpha = $2; }
    | BLENDOP operation ',' operation               { context->Top().blendOp = $2; context->Top().blendOpAlpha = $4; }
    | OFFSET value ',' value                        { context->Top().offsetFactor = $2; context->Top().offsetUnits = $4; }
    | GPUPROGRAMID NUMBER                           { context->Top().gpuProgramID = Tintora::TruncateToInt($2); }
    | PROGRAM STRING                                { context->BeginProgram($2); }
      '{' sub_programs '}'                          { context->EndProgram(); }
    ;

tags_block
    : TAGS '{'                                      { context->BeginTags(); }
      tag_pairs '}'
    ;

tag_pairs
    : %empty
    | tag_pairs IDENT '=' IDENT                     { context->AddTag($2, $4); }
    | tag_pairs STRING '=' STRING                   { context->AddTag($2, $4); }
    ;

channel_bindings
    : channel_binding
    | channel_bindings channel_binding
    ;

channel_binding
    : BIND STRING ',' CHANNEL                       { context->AddChannelBinding($2, $4); }
    ;

material_items
    : %empty
    | material_items AMBIENT colour                 { context->Top().matAmbient = $3; }
    | material_items DIFFUSE colour                 { context->Top().matDiffuse = $3; }
    | material_items SPECULAR colour                { context->Top().matSpecular = $3; }
    | material_items EMISSION colour                { context->Top().matEmission = $3; }
    | material_items SHININESS value                { context->Top().shininess = $3; }
    ;

fog_items
    : %empty
    | fog_items COLOR colour                        { context->Top().fogColor = $3; }
    | fog_items MODE FOGMODE                        { context->Top().fogMode = $3; }
    | fog_items DENSITY value                       { context->Top().fogDensity = $3; }
    | fog_items RANGE value ',' value               { context->Top().fogStart = $3; context->Top().fogEnd = $5; }
    ;

stencil_items
    : %empty
    | stencil_items REF value                       { context->Top().stencilRef = $3; }
    | stencil_items READMASK value                  { context->Top().stencilReadMask = $3; }
    | stencil_items WRITEMASK value                 { context->Top().stencilWriteMask = $3; }
    | stencil_items COMP compare                    { context->Top().stencilOps.comp = $3; }
    | stencil_items PASSOP stencil_operation        { context->Top().stencilOps.pass = $3; }
    | stencil_items FAIL stencil_operation          { context->Top().stencilOps.fail = $3; }
    | stencil_items ZFAIL stencil_operation         { context->Top().stencilOps.zFail = $3; }
    | stencil_items COMPFRONT compare               { context->Top().stencilOpsFront.comp = $3; }
    | stencil_items PASSFRONT stencil_operation     { context->Top().stencilOpsFront.pass = $3; }
    | stencil_items FAILFRONT stencil_operation     { context->Top().stencilOpsFront.fail = $3; }
    | stencil_items ZFAILFRONT stencil_operation    { context->Top().stencilOpsFront.zFail = $3; }
    | stencil_items COMPBACK compare                { context->Top().stencilOpsBack.comp = $3; }
    | stencil_items PASSBACK stencil_operation      { context->Top().stencilOpsBack.pass = $3; }
    | stencil_items FAILBACK stencil_operation      { context->Top().stencilOpsBack.fail = $3; }
    | stencil_items ZFAILBACK stencil_operation     { context->Top().stencilOpsBack.zFail = $3; }
    ;

/* ---- Values ---- */

value
    : NUMBER                                        { $$ = Constant($1); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

switch
    : ON                                            { $$ = Constant(1); }
    | OFF                                           { $$ = Constant(0); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

compare
    : CMPFUNC                                       { $$ = Constant($1); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

factor
    : BLENDFACTOR                                   { $$ = Constant($1); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

operation
    : BLENDOPVAL                                    { $$ = Constant($1); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

stencil_operation
    : STENCILOP                                     { $$ = Constant($1); }
    | PROPREF                                       { $$ = context->PropertyValue($1); }
    ;

colour
    : '(' value ',' value ',' value ')'             { $$ = VectorValue{$2, $4, $6, Constant(1), Tintora::kNoProperty}; }
    | '(' value ',' value ',' value ',' value ')'   { $$ = VectorValue{$2, $4, $6, $8, Tintora::kNoProperty}; }
    | PROPREF                                       { $$ = context->PropertyVector($1); }
    ;

vector_constant
    : '(' NUMBER ',' NUMBER ',' NUMBER ')'            { $$ = Tintora::VectorConstant{{$2, $4, $6, 1}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = Tintora::VectorConstant{{$2, $4, $6, $8}}; }
    ;

/* ---- Texture stages ---- */

texture_stages
    : %empty
    | texture_stages texture_stage
    ;

texture_stage
    : SETTEXTURE PROPREF                            { context->BeginStage($2); }
      stage_block                                   { context->EndStage(); }
    ;

stage_block
    : %empty
    | '{' stage_items '}'
    ;

stage_items
    : %empty
    | stage_items stage_item
    ;

stage_item
    : CONSTANTCOLOR colour                          {
                                                        context->Stage().constantColor = $2;
                                                        context->Stage().hasConstantColor = true;
                                                    }
    | COMBINE combiner                              { context->SetStageCombiners($2, $2); }
    | COMBINE combiner ',' combiner                 { context->SetStageCombiners($2, $4 | 0x00040004u); }
    | MATRIX PROPREF                                { context->Stage().matrixProperty = context->PropertyValue($2).propertyID; }
    ;

/* A combiner's code: scale in byte 3, first source in byte 2, operation in
   byte 1, last source in byte 0. */
combiner
    : combiner_expression combiner_scale            { $$ = $1 | (static_cast<UInt32>($2) << 24); }
    ;

combiner_scale
    : %empty                                        { $$ = 1; }
    | DOUBLE                                        { $$ = 2; }
    | QUAD                                          { $$ = 4; }
    ;

combiner_expression
    : combiner_source                               { $$ = Combiner($1, 0, 0); }
    | combiner_source '*' combiner_source           { $$ = Combiner($1, 1, $3); }
    | combiner_source '+' combiner_source           { $$ = Combiner($1, 2, $3); }
    | combiner_source '+' '-' combiner_source       { $$ = Combiner($1, 3, $4); }
    | combiner_source '-' combiner_source           { $$ = Combiner($1, 4, $3); }
    | combiner_source DOT3 combiner_source          { $$ = Combiner($1, 6, $3); }
    | combiner_source DOT3RGBA combiner_source      { $$ = Combiner($1, 7, $3); }
    | combiner_source LERP '(' COMBSRC ')' combiner_source
                                                    { $$ = Combiner($1, 128 + $4, $6); }
    | combiner_source '*' combiner_source '+' combiner_source
                                                    { $$ = Combiner($1, 160 + $3, $5); }
    | combiner_source '*' combiner_source '+' '-' combiner_source
                                                    { $$ = Combiner($1, 192 + $3, $6); }
    | combiner_source '*' combiner_source '-' combiner_source
                                                    { $$ = Combiner($1, 224 + $3, $5); }
    ;

combiner_source
    : COMBSRC                                       { $$ = $1; }
    | ONE '-' COMBSRC                               { $$ = $3 + 8; }
    ;

/* ---- Program blocks ---- */

sub_programs
    : %empty
    | sub_programs sub_program
    ;

sub_program
    : SUBPROGRAM STRING                             { context->BeginSubProgram(&$2); }
      '{' program_lines '}'                         { context->EndSubProgram(); }
    | SUBPROGRAM                                    { context->BeginSubProgram(nullptr); }
      '{' program_lines '}'                         { context->EndSubProgram(); }
    ;

program_lines
    : %empty
    | program_lines program_line
    ;

program_line
    : STRING                                        { context->SetProgramText($1); }
    | BIND STRING CHANNEL                           { context->AddProgramBinding($2, $3); }
    | FLOAT NUMBER PROPREF                          { context->AddValueParam(Tintora::kParamFloat, $2, $3, 1); }
    | VECTOR NUMBER PROPREF                         { context->AddValueParam(Tintora::kParamFloat, $2, $3, 4); }
    | VECTOR NUMBER PROPREF NUMBER                  { context->AddValueParam(Tintora::kParamFloat, $2, $3, $4); }
    | SCALARINT NUMBER PROPREF                      { context->AddValueParam(Tintora::kParamInt, $2, $3, 1); }
    | VECTORINT NUMBER PROPREF NUMBER               { context->AddValueParam(Tintora::kParamInt, $2, $3, $4); }
    | SCALARBOOL NUMBER PROPREF                     { context->AddValueParam(Tintora::kParamBool, $2, $3, 1); }
    | VECTORBOOL NUMBER PROPREF NUMBER              { context->AddValueParam(Tintora::kParamBool, $2, $3, $4); }
    | MATRIX NUMBER PROPREF                         { context->AddMatrixParam($2, $3, 4); }
    | MATRIX NUMBER PROPREF NUMBER                  { context->AddMatrixParam($2, $3, $4); }
    | SETTEXTURE NUMBER PROPREF TEXDIM              { context->AddTextureParam($2, $3, $4, $2); }
    | SETTEXTURE NUMBER PROPREF TEXDIM NUMBER       { context->AddTextureParam($2, $3, $4, $5); }
    | SETTEXTURE PROPREF TEXDIM                     { context->AddNextTextureParam($2, $3); }
    | KEYWORDS '{'                                  { context->BeginKeywords(); }
      keyword_names '}'                             { context->EndKeywords(); }
    | CONSTBUFFER STRING NUMBER                     { context->AddConstantBuffer($2, $3); }
    | BINDCB STRING NUMBER                          { context->AddConstantBufferBinding($2, $3); }
    | SETBUFFER NUMBER PROPREF                      { context->AddBufferParam($2, $3); }
    ;

keyword_names
    : %empty
    | keyword_names STRING                          { context->AddKeyword($2); }
    ;

%%
