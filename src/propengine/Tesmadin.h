/* The exported functions of the property estimation library: C calling
   convention, zero-terminated 8-bit texts, molecules as molfile text, answers
   copied into caller buffers of 20000 bytes passed as the address of the
   buffer pointer. */
#pragma once

#ifdef _WIN32
#define TESMADIN_CALL __cdecl
#else
#define TESMADIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the property database opened, 1 when its code file is missing, 2
   when opening it failed. The data folder is the folder of the path. */
int TESMADIN_CALL Vorel_DLLInit(const char* libraryPath);
void TESMADIN_CALL Vorel_DLLDestroy(void);
/* Property 1 to 11 by method 1 to 17 into *value and *error; the status. */
int TESMADIN_CALL Vorel_QP_CalculateProperty(const char* molfile, unsigned char property, unsigned char method,
                                             double* value, double* error);
int TESMADIN_CALL Vorel_QP_GenerateFullReport_FromMolecule(const char* molfile, char** report);
int TESMADIN_CALL Vorel_QP_QueryRequest_Full_FromMolecule(const char* molfile, char** records, char** report);

#ifdef __cplusplus
}
#endif
